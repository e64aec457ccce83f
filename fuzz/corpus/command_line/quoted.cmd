keston -NIC=1 -A "MY LIST.TXT"
