// Stands in for a package's installer in the tests: it writes down where it
// was started and with what command line, beside itself, and ends.
// recorded.txt holds the ANSI forms, recorded-utf8.txt the wide ones in UTF-8
// (the same two lines), so that a folder or argument in any script shows.
#include <windows.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.pop_back();
    return text;
}

bool Append(const std::wstring& path, const std::string& record) {
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(file);
    return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The wide path: the ANSI one of a folder named in another script has '?' in it.
    static wchar_t exe[32768];
    const DWORD length = GetModuleFileNameW(nullptr, exe, 32768);
    std::wstring folder(exe, length);
    folder = folder.substr(0, folder.find_last_of(L'\\') + 1);

    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    const std::string record = std::string("cwd=") + cwd + "\r\ncmd=" + GetCommandLineA() + "\r\n";
    static wchar_t wideCwd[32768];
    GetCurrentDirectoryW(32768, wideCwd);
    const std::string wideRecord =
        "cwd=" + Utf8(wideCwd) + "\r\ncmd=" + Utf8(GetCommandLineW()) + "\r\n";

    // The UTF-8 record first: a test that waits for recorded.txt finds both.
    const bool wide = Append(folder + L"recorded-utf8.txt", wideRecord);
    return Append(folder + L"recorded.txt", record) && wide ? 0 : 1;
}
