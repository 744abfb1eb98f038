// The application object on Qt: start-up and its end on the toolkit, the message loop, what a
// run on the command line says on stderr. The rest of it is portable (platform/WinApp.cpp).

#include "platform/WinApp.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include <QApplication>

#include "platform/Document.h"
#include "platform/FrameWnd.h"
#include "platform/LayerStrings.h"
#include "platform/file/TextFile.h"

#include "platform/Wnd.h"
#include "platform/profile/AppProfile.h"
#include "platform/qt/app/AppServices.h"
#include "platform/qt/app/DisplayWatch.h"
#include "platform/qt/app/SignalWatch.h"
#include "platform/qt/window/QtText.h"
#include "platform/text/Cp932.h"

using namespace platform::qt;

namespace {

// The one application object of the process, as Windows programs have it.
CWinApp* g_app = nullptr;

// The program's name and version from its version resource: "ranvel" and "1.0.0.0".
std::pair<std::string, std::string> NameAndVersion(const res::ResourceSet& resources,
                                                   const char* argv0) {
    std::string name = argv0 ? std::filesystem::path(argv0).filename().string() : "";
    std::string version;
    if (resources.version) {
        for (const res::VersionString& s : resources.version->strings) {
            if (s.key == "InternalName")
                name = std::filesystem::path(std::string(s.value)).stem().string();
            else if (s.key == "ProductVersion")
                version = std::string(s.value);
        }
    }
    return {name, version};
}

// --help and --version, looked for before the first "--"; the status to end with, or nullopt
// to start. Output that cannot be written is an error, said on stderr.
std::optional<int> AnswerInformationSwitches(int argc, char** argv,
                                             const res::ResourceSet& resources) {
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            break;
        help = help || arg == "--help";
        version = version || arg == "--version";
    }
    if (!help && !version)
        return std::nullopt;
    const auto [name, number] = NameAndVersion(resources, argc > 0 ? argv[0] : nullptr);
    if (help) {
        CString usage;
        AfxFormatString1(usage, IDS_LAYER_USAGE, name);
        std::fputs(usage.GetString(), stdout);
    } else {
        std::printf("%s %s\n", name.c_str(), number.c_str());
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        CString line;
        AfxFormatString1(line, IDS_LAYER_CANNOT_WRITE_OUTPUT, std::strerror(errno));
        std::fprintf(stderr, "%s: %s\n", name.c_str(), line.GetString());
        return 1;
    }
    return 0;
}

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

CWinApp* AfxGetApp() {
    return g_app;
}

CWinApp::CWinApp(const char* lpszAppName)
    : m_pszAppName(lpszAppName), m_pProfile(std::make_unique<AppProfile>()),
      m_strGivenName(lpszAppName) {
    g_app = this;
}

CWinApp::~CWinApp() {
    EndSession();
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::BeginSession(const res::ResourceSet& resources, std::vector<std::string> argv) {
    m_pResources = &resources;
    m_argv = std::move(argv);
    m_nExitStatus = 0;
    m_pszAppName = m_strGivenName;
    if (m_pszAppName.IsEmpty()) {
        if (const auto title = LoadString(AFX_IDS_APP_TITLE))
            m_pszAppName = CString(*title);
        else if (!m_argv.empty())
            m_pszAppName = CString(std::filesystem::path(m_argv.front()).stem().string());
    }
    m_pszExeName =
        NameAndVersion(resources, m_argv.empty() ? nullptr : m_argv.front().c_str()).first;
    // The program's settings live in a folder of its name.
    m_pProfile = std::make_unique<AppProfile>(m_pszAppName.View(), std::string_view(m_pszExeName));
    if (!m_pServices)
        m_pServices = std::make_unique<AppServices>(*this);
}

void CWinApp::EndSession() {
    // The templates own document, frame and view; their windows go before the services.
    m_templates.clear();
    // The keys the run's reads created, unless a write has taken them already.
    m_pProfile->Flush();
    m_pMainWnd = nullptr;
    m_pRealDialogs.reset();
    m_recentFiles.clear();
    m_bStdProfileLoaded = false;
    m_nPreviewPages = 0;
    m_nCmdShow = SW_SHOW;
    m_pRunPrinter.reset();
    m_pServices.reset();
    m_pProfile = std::make_unique<AppProfile>();
}

int CWinApp::Run() {
    // The loop ends when the main window is destroyed, or when the run ends without asking;
    // then the window goes afterwards, saving what it saves.
    if (m_pMainWnd && QCoreApplication::instance() && !(m_pServices && m_pServices->IsEnding()))
        QCoreApplication::exec();
    if (m_pMainWnd)
        m_pMainWnd->DestroyWindow();
    return ExitInstance();
}

int CWinApp::ShowMessage(std::string_view text, UINT nType, std::string_view fileName) {
    if (m_bPrintingFromShell) {
        QString line = ToQStringWithPath(text, fileName);
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "%s: %s\n", m_pszExeName.c_str(), line.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    return Dialogs().MessageBox(text, m_pszAppName.View(), nType, fileName);
}

bool CWinApp::EndingWithoutAsking() const {
    return m_pServices && m_pServices->IsEnding();
}

// ---- Start-up

BOOL CWinApp::StartInstance() {
    if (!InitInstance())
        return FALSE;
    if (AppServices* services = LayerServices())
        services->NoteRecoveryFiles();
    return TRUE;
}

int AfxWinMain(int argc, char** argv, const res::ResourceSet& resources) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    // Answered before any window or setting is touched, also without a display.
    if (const std::optional<int> answered = AnswerInformationSwitches(argc, argv, resources))
        return *answered;
    const bool windows = CWinApp::OpensWindows(std::vector<std::string>(argv, argv + argc));
    // A window needs a display, and without one the run ends, saying why.
    if (const std::optional<std::string> missing =
            windows ? MissingDisplay(argc, argv) : std::nullopt) {
        const std::string name = NameAndVersion(resources, argc > 0 ? argv[0] : nullptr).first;
        std::fprintf(stderr, "%s: %s\n", name.c_str(), missing->c_str());
        return 1;
    }
    // Printing and registration need no window: without a display they run on Qt's offscreen
    // platform, their failures told on stderr.
    if (!windows && !HasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A display that goes away ends the run as a signal does, with status 1.
    const DisplayWatch display(
        [app] {
            if (AppServices* services = app->LayerServices())
                services->EndForLostDisplay();
        },
        windows);
    // A file size limit (ulimit -f) makes a write fail with EFBIG, which is reported, instead of
    // ending the program with the user's text.
    std::signal(SIGXFSZ, SIG_IGN);
    int code = 0;
    int signal = 0;
    {
        QApplication qtApp(argc, argv);
        // So that the task bar groups the windows under the program's desktop entry and icon:
        // the class of WM_CLASS on X11, the application id on Wayland.
        const QString desktopName =
            QString::fromStdString(NameAndVersion(resources, argc > 0 ? argv[0] : nullptr).first);
        QCoreApplication::setApplicationName(desktopName);
        QGuiApplication::setDesktopFileName(desktopName);
        app->BeginSession(resources, std::vector<std::string>(argv, argv + argc));
        // SIGTERM, SIGHUP and SIGINT end the run as a close that cannot ask.
        const SignalWatch watch([app](int) {
            if (AppServices* services = app->LayerServices())
                services->EndWithoutAsking();
        });
        if (app->StartInstance()) {
            code = app->Run();
        } else {
            if (app->m_pMainWnd)
                app->m_pMainWnd->DestroyWindow();
            app->ExitInstance();
            code = app->m_nExitStatus;
        }
        app->EndSession();
        signal = watch.Received();
    }
    // Everything is kept: now end by the signal, as its sender expects.
    if (signal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return code;
}

BOOL AfxOleInit() {
    AppServices* services = Services();
    return services && services->StartDesktopServices() ? TRUE : FALSE;
}
