
-NIC=1 -DUMP
