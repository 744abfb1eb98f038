// Writes a program's Windows resources from the tables of res/ as a resource script for windres:
// its version information and, for the editor, its icons and manifest, beside it in OUT_DIR.
//
//   res2rc editor OUT_DIR    ranvel.rc, ranvel-128.ico, ranvel-129.ico, ranvel.manifest
//   res2rc counter OUT_DIR   ranvel-count.rc
//
// The version strings are code page 932 in res/; the script spells every character of them as a
// UTF-16 escape, so that windres reads them alike whatever its own code page is.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/Cp932.h"
#include "res/Resources.h"
#include "tools/art/Art.h"

namespace {

[[noreturn]] void Die(const std::string& message) {
    std::fprintf(stderr, "res2rc: %s\n", message.c_str());
    std::exit(1);
}

void Write(const std::string& file, std::string_view text) {
    if (!art::WriteFileReplacing(file, std::vector<std::uint8_t>(text.begin(), text.end())))
        Die(file + ": cannot be written");
}

std::string Hex(unsigned value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
    return buffer;
}

// A wide string of the script: printable ASCII as it is, anything else as \xHHHH, and so is a
// hex digit right after such an escape, which would lengthen it.
std::string WideLiteral(std::string_view cp932Text) {
    std::string literal = "L\"";
    bool escaped = false;
    for (const char16_t unit : cp932::DecodeAnsi(cp932Text)) {
        const bool plain = unit >= 0x20 && unit < 0x7F && unit != '"' && unit != '\\' &&
                           !(escaped && std::isxdigit(unit));
        literal += plain ? std::string(1, static_cast<char>(unit)) : "\\x" + Hex(unit, 4);
        escaped = !plain;
    }
    return literal + "\"";
}

std::string VersionNumbers(const std::uint16_t (&parts)[4], char separator) {
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += (i ? std::string(1, separator) : "") + std::to_string(parts[i]);
    return text;
}

std::string VersionBlock(const res::VersionInfo& version) {
    std::string rc = "1 VERSIONINFO\n";
    rc += "FILEVERSION " + VersionNumbers(version.fileVersion, ',') + "\n";
    rc += "PRODUCTVERSION " + VersionNumbers(version.productVersion, ',') + "\n";
    rc += "FILEFLAGSMASK 0x" + Hex(version.fileFlagsMask, 1) + "\n";
    rc += "FILEFLAGS 0x" + Hex(version.fileFlags, 1) + "\n";
    rc += "FILEOS 0x" + Hex(version.fileOS, 1) + "\n";
    rc += "FILETYPE 0x" + Hex(version.fileType, 1) + "\n";
    rc += "FILESUBTYPE 0x" + Hex(version.fileSubtype, 1) + "\n";
    rc += "BEGIN\n    BLOCK \"StringFileInfo\"\n    BEGIN\n";
    rc += "        BLOCK \"" + std::string(version.stringTableKey) + "\"\n        BEGIN\n";
    for (const res::VersionString& s : version.strings)
        rc += "            VALUE \"" + std::string(s.key) + "\", " + WideLiteral(s.value) + "\n";
    rc += "        END\n    END\n    BLOCK \"VarFileInfo\"\n    BEGIN\n";
    rc += "        VALUE \"Translation\", 0x" + Hex(version.translation[0], 4) + ", 0x" +
          Hex(version.translation[1], 4) + "\n";
    rc += "    END\nEND\n";
    return rc;
}

std::string Quoted(const std::string& file) {
    return "\"" + file + "\"";
}

std::string VersionString(const res::VersionInfo& version, std::string_view key) {
    for (const res::VersionString& s : version.strings)
        if (s.key == key)
            return std::string(s.value);
    Die("the version information has no \"" + std::string(key) + "\"");
}

// Common controls 6 for the themed controls, aware of the screen's DPI (the system's, so that
// Windows scales the windows as a whole when they move to a screen of another DPI), and
// Windows 10 and 11 as the systems it knows.
std::string EditorManifest(const res::VersionInfo& version) {
    const auto description = cp932::ToUtf8(VersionString(version, "FileDescription"));
    if (!description)
        Die("the file description is no code page 932 text");
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <assemblyIdentity type="win32" name="ranvel" version=")" +
           VersionNumbers(version.fileVersion, '.') + R"(" processorArchitecture="amd64"/>
  <description>)" +
           *description + R"(</description>
  <dependency>
    <dependentAssembly>
      <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
                        processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>
    </dependentAssembly>
  </dependency>
  <trustInfo xmlns="urn:schemas-microsoft-com:asm.v3">
    <security>
      <requestedPrivileges>
        <requestedExecutionLevel level="asInvoker" uiAccess="false"/>
      </requestedPrivileges>
    </security>
  </trustInfo>
  <compatibility xmlns="urn:schemas-microsoft-com:compatibility.v1">
    <application>
      <supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>
    </application>
  </compatibility>
  <application xmlns="urn:schemas-microsoft-com:asm.v3">
    <windowsSettings>
      <dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>
    </windowsSettings>
  </application>
</assembly>
)";
}

// Japanese, the language of the version information.
constexpr std::string_view kHeader = "// Generated by res2rc from res/: edit that, not this.\n"
                                     "LANGUAGE 0x11, 0x1\n\n";

void WriteEditor(const std::string& dir) {
    const res::ResourceSet& resources = AppResources();
    std::string rc(kHeader);
    rc += VersionBlock(*resources.version) + "\n";
    // Pictures and the manifest are of no language.
    rc += "LANGUAGE 0, 0\n";
    for (const res::Image& icon : resources.icons) {
        const std::string file = dir + "/ranvel-" + std::to_string(icon.id) + ".ico";
        Write(file,
              std::string_view(reinterpret_cast<const char*>(icon.data.data()), icon.data.size()));
        rc += std::to_string(icon.id) + " ICON " + Quoted(file) + "\n";
    }
    const std::string manifest = dir + "/ranvel.manifest";
    Write(manifest, EditorManifest(*resources.version));
    // The manifest (24) that the system reads when it starts the program (1).
    rc += "1 24 " + Quoted(manifest) + "\n";
    Write(dir + "/ranvel.rc", rc);
}

// A console program opens no window, so common controls and DPI do not concern it, and a
// 64-bit program is never taken for an installer: the version information is all it carries.
void WriteCounter(const std::string& dir) {
    Write(dir + "/ranvel-count.rc", std::string(kHeader) + VersionBlock(CounterVersion()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        Die("usage: res2rc editor|counter OUT_DIR");
    const std::string_view program = argv[1];
    // The script names the files by this folder as given: windres runs on the build's host,
    // which may name its files otherwise than this program does.
    const std::string dir = argv[2];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (program == "editor")
        WriteEditor(dir);
    else if (program == "counter")
        WriteCounter(dir);
    else
        Die("unknown program \"" + std::string(program) + "\": expected editor or counter");
    return 0;
}
