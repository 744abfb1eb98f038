// The printer's device context on GDI: its page with the text's margins, the printer's default
// Japanese font, the text drawn as UTF-16 from the codec, and the job on the spooler.

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>

#include "platform/file/TextFile.h"
#include "platform/text/Cp932.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/print/GdiPrint.h"

namespace win32 {

using platform::native::FontMetrics;
using platform::native::JobFailure;
using platform::native::PageGeometry;

namespace {

std::wstring WideOf(std::string_view bytes) {
    const std::u16string text = cp932::Decode(bytes);
    return {text.begin(), text.end()};
}

// The code of a character as its bytes.
std::string BytesOf(std::uint32_t code) {
    std::string bytes;
    if (code > 0xFF)
        bytes.push_back(static_cast<char>(code >> 8));
    bytes.push_back(static_cast<char>(code & 0xFF));
    return bytes;
}

// Whether the font selected into dc is a Japanese one of the kind plain text is written in: a
// full-width character as wide as two half-width ones.
bool HasDualWidth(HDC dc) {
    SIZE half{};
    SIZE full{};
    return GetTextExtentPoint32W(dc, L"a", 1, &half) &&
           GetTextExtentPoint32W(dc, L"\u3042", 1, &full) && half.cx > 0 && full.cx == 2 * half.cx;
}

HFONT FontOf(const wchar_t* face, int height) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    if (face)
        wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

// The printer's default Japanese font: the one the system gives for the Japanese character set,
// unless that is no font of dual width (a Western system may give one that writes every
// character alike), then the first such family the printer has, fixed-pitch ones first.
HFONT JapaneseFont(HDC dc, int height) {
    HFONT font = FontOf(nullptr, height);
    const HGDIOBJ old = SelectObject(dc, font);
    const bool dual = HasDualWidth(dc);
    SelectObject(dc, old);
    if (dual)
        return font;
    struct Families {
        std::vector<std::wstring> fixed, other;
    } families;
    LOGFONTW all{};
    all.lfCharSet = SHIFTJIS_CHARSET;
    EnumFontFamiliesExW(
        dc, &all,
        [](const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM data) -> int {
            auto& found = *reinterpret_cast<Families*>(data);
            // "@": the family turned for vertical writing.
            if (lf->lfFaceName[0] != L'@')
                ((lf->lfPitchAndFamily & 3) == FIXED_PITCH ? found.fixed : found.other)
                    .emplace_back(lf->lfFaceName);
            return 1;
        },
        reinterpret_cast<LPARAM>(&families), 0);
    families.fixed.insert(families.fixed.end(), families.other.begin(), families.other.end());
    for (const std::wstring& face : families.fixed) {
        HFONT candidate = FontOf(face.c_str(), height);
        const HGDIOBJ before = SelectObject(dc, candidate);
        const bool fits = HasDualWidth(dc);
        SelectObject(dc, before);
        if (fits) {
            DeleteObject(font);
            return candidate;
        }
        DeleteObject(candidate);
    }
    return font;
}

// Whether a file can be written at path: made if need be, then removed again.
bool CanWrite(const std::wstring& path) {
    const bool existed = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    if (!existed)
        DeleteFileW(path.c_str());
    return true;
}

class GdiDevice final : public platform::native::PrintDevice {
public:
    GdiDevice(HDC dc, bool ownsDc, std::wstring outputFile)
        : m_dc(dc), m_ownsDc(ownsDc), m_outputFile(std::move(outputFile)),
          m_printer(GetDeviceCaps(dc, TECHNOLOGY) == DT_RASPRINTER) {
        m_dpi = std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
        MeasurePage();
        m_font = JapaneseFont(m_dc, -MulDiv(kPrintPointSize, m_dpi, 72));
        m_oldFont = SelectObject(m_dc, m_font);
        TEXTMETRICW tm{};
        GetTextMetricsW(m_dc, &tm);
        m_metrics = {static_cast<double>(tm.tmHeight), static_cast<double>(tm.tmAscent),
                     static_cast<double>(tm.tmExternalLeading),
                     static_cast<double>(tm.tmAveCharWidth)};
    }

    ~GdiDevice() override {
        AbandonJob();
        SelectObject(m_dc, m_oldFont);
        DeleteObject(m_font);
        if (m_ownsDc)
            DeleteDC(m_dc);
    }

    GdiDevice(const GdiDevice&) = delete;
    GdiDevice& operator=(const GdiDevice&) = delete;

    PageGeometry Geometry() const override { return m_geometry; }
    int DotsPerInch() const override { return m_dpi; }
    FontMetrics Metrics() const override { return m_metrics; }

    double CharWidth(std::uint32_t code) const override {
        const std::wstring text = WideOf(BytesOf(code));
        SIZE size{};
        GetTextExtentPoint32W(m_dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }

    void PutText(double x, double y, std::string_view bytes) override {
        const HDC dc = m_target ? m_target : m_dc;
        const std::wstring text = WideOf(bytes);
        // A printer's DC starts at its printable area, a preview's page at the paper's edge.
        const double left = m_geometry.paintLeft - (m_target ? 0 : m_printableLeft);
        const double top = m_geometry.paintTop - (m_target ? 0 : m_printableTop);
        const HGDIOBJ old = SelectObject(dc, m_font);
        SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        ExtTextOutW(dc, static_cast<int>(std::lround(left + x)),
                    static_cast<int>(std::lround(top + y)), 0, nullptr, text.c_str(),
                    static_cast<UINT>(text.size()), nullptr);
        SelectObject(dc, old);
    }

    bool BeginJob(std::string_view docName, std::string_view) override {
        AbandonJob();
        m_failure.reset();
        if (!m_printer) {
            m_failure = JobFailure{};
            return false;
        }
        // The spooler tells nothing of a file it cannot write until the job's pages are
        // spooled, and then no cause: so the file is tried first, and left as it was.
        if (!m_outputFile.empty() && !CanWrite(m_outputFile))
            return Fail();
        const std::u16string title = cp932::DecodeAnsi(docName);
        const std::wstring name(title.begin(), title.end());
        DOCINFOW info{};
        info.cbSize = sizeof info;
        info.lpszDocName = name.c_str();
        info.lpszOutput = m_outputFile.empty() ? nullptr : m_outputFile.c_str();
        SetLastError(0);
        if (StartDocW(m_dc, &info) <= 0) {
            Fail();
            return false;
        }
        m_inJob = true;
        return true;
    }

    bool BeginPage() override {
        if (m_target)
            return true;
        if (!m_inJob || StartPage(m_dc) <= 0)
            return Fail();
        // A page starts with the DC's defaults again on some drivers.
        SelectObject(m_dc, m_font);
        return true;
    }

    bool FinishPage() override {
        if (m_target)
            return true;
        return m_inJob && EndPage(m_dc) > 0 ? true : Fail();
    }

    bool FinishJob() override {
        if (!m_inJob)
            return Fail();
        m_inJob = false;
        return EndDoc(m_dc) > 0 ? true : Fail();
    }

    void AbandonJob() override {
        if (std::exchange(m_inJob, false))
            AbortDoc(m_dc);
    }

    const std::optional<JobFailure>& Failure() const override { return m_failure; }

    void DrawOn(HDC target) { m_target = target; }
    HDC Dc() const { return m_dc; }

private:
    void MeasurePage() {
        const double perMm = m_dpi / 25.4;
        if (m_printer) {
            m_geometry.paperWidth = GetDeviceCaps(m_dc, PHYSICALWIDTH);
            m_geometry.paperHeight = GetDeviceCaps(m_dc, PHYSICALHEIGHT);
            m_printableLeft = GetDeviceCaps(m_dc, PHYSICALOFFSETX);
            m_printableTop = GetDeviceCaps(m_dc, PHYSICALOFFSETY);
        } else {
            m_geometry.paperWidth = std::round(210 * perMm);
            m_geometry.paperHeight = std::round(297 * perMm);
        }
        const double printableWidth =
            m_printer ? GetDeviceCaps(m_dc, HORZRES) : m_geometry.paperWidth;
        const double printableHeight =
            m_printer ? GetDeviceCaps(m_dc, VERTRES) : m_geometry.paperHeight;
        const double margin = std::round(kPageMarginMillimetres * perMm);
        const double right =
            std::max(margin, m_geometry.paperWidth - m_printableLeft - printableWidth);
        const double bottom =
            std::max(margin, m_geometry.paperHeight - m_printableTop - printableHeight);
        m_geometry.paintLeft = std::max(margin, m_printableLeft);
        m_geometry.paintTop = std::max(margin, m_printableTop);
        m_geometry.paintWidth = std::max(1.0, m_geometry.paperWidth - m_geometry.paintLeft - right);
        m_geometry.paintHeight =
            std::max(1.0, m_geometry.paperHeight - m_geometry.paintTop - bottom);
        m_geometry.millimetresPerUnit = 25.4 / m_dpi;
    }

    // The job is given up; false, for the caller to return.
    bool Fail() {
        const DWORD code = GetLastError();
        AbandonJob();
        JobFailure failure;
        // Only a file of ours has a cause to tell; a spooler's refusal is the job's.
        if (!m_outputFile.empty() && code != 0 && code != ERROR_PRINT_CANCELLED) {
            failure.file = textfile::Failure{textfile::CauseOfSystemError(static_cast<int>(code)),
                                             static_cast<int>(code),
                                             {},
                                             {}};
            failure.path = Utf8(m_outputFile);
        }
        m_failure = std::move(failure);
        return false;
    }

    HDC m_dc;
    bool m_ownsDc;
    std::wstring m_outputFile;
    bool m_printer;
    int m_dpi = 96;
    PageGeometry m_geometry;
    double m_printableLeft = 0;
    double m_printableTop = 0;
    HFONT m_font = nullptr;
    HGDIOBJ m_oldFont = nullptr;
    FontMetrics m_metrics;
    HDC m_target = nullptr;
    bool m_inJob = false;
    std::optional<JobFailure> m_failure;
};

} // namespace

std::unique_ptr<platform::native::PrintDevice> MakeGdiDevice(std::uintptr_t dc, bool ownsDc,
                                                             std::wstring outputFile) {
    return std::make_unique<GdiDevice>(reinterpret_cast<HDC>(dc), ownsDc, std::move(outputFile));
}

bool DrawDeviceOn(platform::native::PrintDevice& device, std::uintptr_t target) {
    auto* gdi = dynamic_cast<GdiDevice*>(&device);
    if (!gdi)
        return false;
    gdi->DrawOn(reinterpret_cast<HDC>(target));
    return true;
}

std::uintptr_t DeviceDc(const platform::native::PrintDevice& device) {
    const auto* gdi = dynamic_cast<const GdiDevice*>(&device);
    return gdi ? reinterpret_cast<std::uintptr_t>(gdi->Dc()) : 0;
}

} // namespace win32
