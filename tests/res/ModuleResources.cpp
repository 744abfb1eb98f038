/*
 * Reads version information from a program file and raw resources from the running program through
 * the Windows API, and copies the results into standard types. `VersionOf` and `VersionString`
 * each load the version block afresh through `VersionBlock`, and `ProgramFile` decides which file
 * that is. A failed lookup gives no value, or an empty string for the common controls.
 */
#include "ModuleResources.h"

#include <vector>

#include <windows.h>

namespace testing_support {

namespace {

// UTF-16 never needs more units than UTF-8 has bytes, so one call suffices and the text is then
// cut to the count returned. Empty input or a failed conversion gives 0 and so an empty string.
std::wstring Wide(std::string_view utf8) {
    std::wstring text(utf8.size(), L'\0');
    text.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                            static_cast<int>(text.size()))));
    return text;
}

std::wstring ProgramFile(const std::string& program) {
    if (!program.empty())
        return Wide(program);
    // Room for the longest path Windows allows; the returned length leaves out the closing zero.
    std::wstring own(32768, L'\0');
    own.resize(GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size())));
    return own;
}

std::optional<std::vector<char>> VersionBlock(const std::string& program) {
    const std::wstring file = ProgramFile(program);
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), nullptr);
    std::vector<char> block(size);
    // A size of 0 means no version information, and then the second call is not made.
    if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, block.data()))
        return std::nullopt;
    return block;
}

} // namespace

std::optional<FileVersion> VersionOf(const std::string& program) {
    auto block = VersionBlock(program);
    VS_FIXEDFILEINFO* fixed = nullptr;
    WORD* translation = nullptr;
    UINT length = 0;
    // The order matters: the block must exist before it is queried, and `length` is overwritten by
    // each query, so the last test is about the translation, whose language and code page take 4
    // bytes.
    if (!block ||
        !VerQueryValueW(block->data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
        !VerQueryValueW(block->data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translation), &length) ||
        length < 4)
        return std::nullopt;
    FileVersion version;
    // Each DWORD holds two parts, the higher one first: 0x00010002 gives 1, 2.
    version.file = {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                    HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
    version.product = {HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
                       HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS)};
    version.translation = {translation[0], translation[1]};
    return version;
}

std::optional<std::u16string> VersionString(const std::string& program, std::string_view block,
                                            std::string_view key) {
    auto data = VersionBlock(program);
    const std::wstring path = L"\\StringFileInfo\\" + Wide(block) + L"\\" + Wide(key);
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!data ||
        !VerQueryValueW(data->data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
        return std::nullopt;
    // The query returns a pointer into `data`, so the text is copied before the block goes.
    std::u16string text(value, value + length);
    // The length counts the zero at the end.
    if (!text.empty() && text.back() == u'\0')
        text.pop_back();
    return text;
}

std::optional<std::string> OwnResource(unsigned type, unsigned id) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return std::nullopt;
    // The explicit size keeps zero bytes inside binary data.
    return std::string(static_cast<const char*>(bytes), SizeofResource(nullptr, found));
}

std::u16string CommonControlsFile() {
    HMODULE controls = LoadLibraryW(L"comctl32.dll");
    std::wstring file(32768, L'\0');
    // Without a loaded library the length is 0 and the result empty.
    file.resize(
        controls ? GetModuleFileNameW(controls, file.data(), static_cast<DWORD>(file.size())) : 0);
    CharLowerBuffW(file.data(), static_cast<DWORD>(file.size()));
    return std::u16string(file.begin(), file.end());
}

} // namespace testing_support
