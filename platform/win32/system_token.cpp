#include "platform/temporary_files.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

namespace platform {

std::string const& ThisSystemToken()
{
    // Process ids mean something on one machine only; its MachineGuid tells
    // machines apart (a Wine prefix has its own). A process id of an earlier
    // boot may be taken again: such a leftover goes by its age.
    static std::string const token = [] {
        wchar_t guid[64] = {};
        DWORD size = sizeof guid;
        if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid",
                RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, guid, &size)
            != ERROR_SUCCESS)
            return SystemToken("");
        return SystemToken(Narrow(guid));
    }();
    return token;
}

}
