/*
 * Turns a scan code into a character by indexing one string, so 30 gives 'a' and 58 gives 0.
 */
#include "tudo/platform/scan_codes.h"

namespace tudo::platform {

uint8_t ScanCodeCharacter(int scanCode) {
    static const char kRow[] =
        "\0\x1b"
        "1234567890-=\b\t"
        "qwertyuiop[]\r\0"
        "asdfghjkl;'`\0\\"
        "zxcvbnm,./\0*\0 ";
    if (scanCode < 0 || scanCode >= int(sizeof kRow - 1)) return 0;
    return uint8_t(kRow[scanCode]);
}

}  // namespace tudo::platform
