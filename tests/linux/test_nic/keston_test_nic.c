// SPDX-License-Identifier: GPL-2.0-or-later
/*
 * keston_test_nic: a network driver for keston's VM test only, never for a
 * real machine. It binds QEMU's "edu" teaching device (PCI 1234:11e8),
 * registers a network interface for it, and keeps an adapter's serial EEPROM
 * as an array in memory behind the ethtool EEPROM requests (get_eeprom_len,
 * get_eeprom, set_eeprom), the way a network driver offers a real adapter's
 * EEPROM. The interface takes its MAC address from words 0 to 2 when it is
 * registered, as a real driver does.
 *
 * Module parameters (/sys/module/keston_test_nic/parameters/):
 *   eeprom_words   the EEPROM's length in 16-bit words (64, 128 or 256; at load)
 *   writes         what a write request does: "take", "refuse" (EPERM), or
 *                  "drop" (answered as taken, nothing changes)
 *   keep_checksum  after every write taken, set the last word so that all
 *                  words sum to 0xBABA, as a driver that keeps the checksum
 *                  word itself does
 *   write_requests write requests received (read only)
 *   words_written  words of the write requests taken (read only)
 *
 * Copyright the keston developers. Licensed under the GNU GPL, version 2 or
 * later, like the kernel it is loaded into.
 */
#include <linux/etherdevice.h>
#include <linux/ethtool.h>
#include <linux/module.h>
#include <linux/netdevice.h>
#include <linux/pci.h>
#include <linux/spinlock.h>
#include <linux/string.h>

#define TEST_NIC_MAGIC 0x4B455354u /* "KEST": what a write must carry back */
#define TEST_NIC_MAX_WORDS 256
#define CHECKSUM_TARGET 0xBABA
#define WRITES_MODE_CHARS 8

static unsigned int eeprom_words = 64;
module_param(eeprom_words, uint, 0444);
MODULE_PARM_DESC(eeprom_words, "EEPROM length in words: 64, 128 or 256");

/* As written to the parameter, a line end included. */
static char writes[WRITES_MODE_CHARS] = "take";
module_param_string(writes, writes, sizeof(writes), 0644);
MODULE_PARM_DESC(writes, "take, refuse or drop write requests");

static bool keep_checksum;
module_param(keep_checksum, bool, 0644);
MODULE_PARM_DESC(keep_checksum, "rewrite the checksum word after every write");

static unsigned int write_requests;
module_param(write_requests, uint, 0444);
static unsigned int words_written;
module_param(words_written, uint, 0444);

static DEFINE_SPINLOCK(eeprom_lock);
/* The words as the part holds them: each word's low byte first. */
static u8 eeprom[2 * TEST_NIC_MAX_WORDS];

static u16 word_at(unsigned int word)
{
	return eeprom[2 * word] | eeprom[2 * word + 1] << 8;
}

static void set_word(unsigned int word, u16 value)
{
	eeprom[2 * word] = value & 0xFF;
	eeprom[2 * word + 1] = value >> 8;
}

/* The last word makes all words sum to CHECKSUM_TARGET. */
static void keep_checksum_word(void)
{
	u16 sum = 0;
	unsigned int word;

	for (word = 0; word + 1 < eeprom_words; word++)
		sum += word_at(word);
	set_word(eeprom_words - 1, CHECKSUM_TARGET - sum);
}

/* A card fresh from the factory: MAC address 02:48:58:00:00:06, a board number, the option words, the checksum. */
static void fill_first_image(void)
{
	memset(eeprom, 0, sizeof(eeprom));
	set_word(0, 0x4802);
	set_word(1, 0x0058);
	set_word(2, 0x0600);
	set_word(8, 0x7310);
	set_word(9, 0x0104);
	set_word(0x0A, 0x4020);
	keep_checksum_word();
}

static void test_nic_get_drvinfo(struct net_device *dev, struct ethtool_drvinfo *info)
{
	strscpy(info->driver, KBUILD_MODNAME, sizeof(info->driver));
	strscpy(info->bus_info, dev_name(dev->dev.parent), sizeof(info->bus_info));
}

static int test_nic_get_eeprom_len(struct net_device *dev)
{
	return 2 * eeprom_words;
}

static int test_nic_get_eeprom(struct net_device *dev, struct ethtool_eeprom *request, u8 *data)
{
	/* The ethtool core has checked the range against the length. */
	request->magic = TEST_NIC_MAGIC;
	spin_lock(&eeprom_lock);
	memcpy(data, eeprom + request->offset, request->len);
	spin_unlock(&eeprom_lock);
	return 0;
}

static int test_nic_set_eeprom(struct net_device *dev, struct ethtool_eeprom *request, u8 *data)
{
	int result = 0;

	if (request->magic != TEST_NIC_MAGIC)
		return -EINVAL;
	spin_lock(&eeprom_lock);
	write_requests++;
	if (sysfs_streq(writes, "refuse")) {
		result = -EPERM;
	} else if (!sysfs_streq(writes, "drop")) {
		memcpy(eeprom + request->offset, data, request->len);
		words_written += (request->len + 1) / 2;
		if (keep_checksum)
			keep_checksum_word();
	}
	spin_unlock(&eeprom_lock);
	return result;
}

static const struct ethtool_ops test_nic_ethtool_ops = {
	.get_drvinfo = test_nic_get_drvinfo,
	.get_eeprom_len = test_nic_get_eeprom_len,
	.get_eeprom = test_nic_get_eeprom,
	.set_eeprom = test_nic_set_eeprom,
};

/* Nothing is sent anywhere: the interface exists for its EEPROM. */
static netdev_tx_t test_nic_start_xmit(struct sk_buff *skb, struct net_device *dev)
{
	dev->stats.tx_dropped++;
	dev_kfree_skb_any(skb);
	return NETDEV_TX_OK;
}

static const struct net_device_ops test_nic_netdev_ops = {
	.ndo_start_xmit = test_nic_start_xmit,
};

static int test_nic_probe(struct pci_dev *pdev, const struct pci_device_id *id)
{
	struct net_device *dev;
	u8 address[ETH_ALEN];
	int err;

	dev = alloc_etherdev(0);
	if (!dev)
		return -ENOMEM;
	SET_NETDEV_DEV(dev, &pdev->dev);
	dev->netdev_ops = &test_nic_netdev_ops;
	dev->ethtool_ops = &test_nic_ethtool_ops;
	spin_lock(&eeprom_lock);
	memcpy(address, eeprom, ETH_ALEN);
	spin_unlock(&eeprom_lock);
	if (is_valid_ether_addr(address))
		eth_hw_addr_set(dev, address);
	else
		eth_hw_addr_random(dev);
	err = register_netdev(dev);
	if (err) {
		free_netdev(dev);
		return err;
	}
	pci_set_drvdata(pdev, dev);
	return 0;
}

static void test_nic_remove(struct pci_dev *pdev)
{
	struct net_device *dev = pci_get_drvdata(pdev);

	unregister_netdev(dev);
	free_netdev(dev);
}

static const struct pci_device_id test_nic_ids[] = {
	{ PCI_DEVICE(0x1234, 0x11e8) }, /* QEMU's edu device */
	{ 0 }
};
MODULE_DEVICE_TABLE(pci, test_nic_ids);

static struct pci_driver test_nic_driver = {
	.name = KBUILD_MODNAME,
	.id_table = test_nic_ids,
	.probe = test_nic_probe,
	.remove = test_nic_remove,
};

static int __init test_nic_init(void)
{
	if (eeprom_words != 64 && eeprom_words != 128 && eeprom_words != 256)
		return -EINVAL;
	fill_first_image();
	return pci_register_driver(&test_nic_driver);
}

static void __exit test_nic_exit(void)
{
	pci_unregister_driver(&test_nic_driver);
}

module_init(test_nic_init);
module_exit(test_nic_exit);

MODULE_DESCRIPTION("keston's VM test: an EEPROM in memory behind a network interface on QEMU's edu device");
MODULE_LICENSE("GPL");
