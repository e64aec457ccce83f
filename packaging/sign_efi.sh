#!/usr/bin/env bash
# Signs a UEFI program for Secure Boot with Debian's sbsign, and writes the
# signing certificate in DER form, the form firmware setups enrol in their
# db. The key is only read, never copied; sbsign takes no pass phrase, so
# the key must be unencrypted.
# usage: sign_efi.sh KEY CERT_PEM INPUT_EFI OUTPUT_EFI OUTPUT_DER
set -euo pipefail
if [ $# -ne 5 ]; then
    echo "usage: $0 KEY CERT_PEM INPUT_EFI OUTPUT_EFI OUTPUT_DER" >&2
    exit 2
fi
KEY=$1
CERT=$2
INPUT=$3
OUTPUT=$4
DER=$5
for tool in sbsign sbverify openssl; do
    command -v "$tool" >/dev/null || { echo "$tool is missing; install the Debian packages sbsigntool and openssl" >&2; exit 1; }
done
rm -f "$OUTPUT.new" "$DER.new"
sbsign --key "$KEY" --cert "$CERT" --output "$OUTPUT.new" "$INPUT"
# A key that does not belong to the certificate gives a signature no
# firmware accepts: refuse it here rather than on the bench.
sbverify --cert "$CERT" "$OUTPUT.new" >/dev/null || { echo "$OUTPUT: the signature does not verify with $CERT" >&2; exit 1; }
openssl x509 -in "$CERT" -outform DER -out "$DER.new"
mv "$OUTPUT.new" "$OUTPUT"
mv "$DER.new" "$DER"
