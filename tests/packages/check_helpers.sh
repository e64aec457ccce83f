# Sourced by the package checks: the checks' helpers of every test script.
# shellcheck source=../support/check_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/check_helpers.sh"
