// Prints what keston must print on a machine without a supported adapter:
// the banner, then the No NIC message, with no line end after it. The VM test
// holds the real run's standard output against these bytes.
#include <stdio.h>

#include "driver/run.h"

int main() {
    printf("\n%s - %s\n%s\n", VERSION_TAG, PROGRAM_TITLE, MAKER_NOTICE);
    printf("\n\nERROR: No NIC Found in System.");
    return 0;
}
