// The application object's run: the program's entry with its information switches, a run begun
// and ended, the message loop, what a run on the command line says on stderr. The toolkit is
// reached through the seam (platform/native/Desktop.h).

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/AppRun.h"
#include "platform/DocTemplate.h"
#include "platform/FrameWnd.h"
#include "platform/LayerStrings.h"
#include "platform/WinApp.h"
#include "platform/native/Desktop.h"
#include "platform/profile/AppProfile.h"
#include "platform/text/Cp932.h"

namespace native = platform::native;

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

std::string Utf8Of(std::string_view cp932Text) {
    return cp932::ToUtf8(cp932Text).value_or(std::string(cp932Text));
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
    if (!m_pRun) {
        m_pRun = std::make_unique<platform::AppRun>(*this);
        m_pSession = native::StartSession(*m_pRun);
    }
}

void CWinApp::EndSession() {
    // The templates own document, frame and view; their windows go before the run's services.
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
    m_pSession.reset();
    m_pRun.reset();
    m_pProfile = std::make_unique<AppProfile>();
}

BOOL CWinApp::StartRun(const res::ResourceSet& resources, std::vector<std::string> argv,
                       const std::function<void()>& configure) {
    BeginSession(resources, std::move(argv));
    if (configure)
        configure();
    return StartInstance();
}

void CWinApp::EndRun() {
    EndSession();
}

BOOL CWinApp::StartInstance() {
    if (!InitInstance())
        return FALSE;
    if (m_pRun)
        m_pRun->NoteRecoveryFiles();
    return TRUE;
}

bool CWinApp::EndingWithoutAsking() const {
    return m_pRun && m_pRun->IsEnding();
}

bool CWinApp::IsDisplayLost() const {
    return m_pRun && m_pRun->IsDisplayLost();
}

std::vector<CFrameWnd*> CWinApp::Frames() const {
    std::vector<CFrameWnd*> frames;
    if (auto* main = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        frames.push_back(main);
    for (const auto& docTemplate : m_templates)
        if (const auto* single = dynamic_cast<const CSingleDocTemplate*>(docTemplate.get()))
            if (CFrameWnd* frame = single->GetFrame();
                frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
                frames.push_back(frame);
    return frames;
}

int CWinApp::Run() {
    // The loop ends when the main window is destroyed, or when the run ends without asking;
    // then the window goes afterwards, saving what it saves.
    if (m_pMainWnd && !EndingWithoutAsking())
        native::RunLoop();
    if (m_pMainWnd)
        m_pMainWnd->DestroyWindow();
    return ExitInstance();
}

int CWinApp::ShowMessage(std::string_view text, UINT nType, std::string_view fileName) {
    if (m_bPrintingFromShell) {
        // The file's name as the file system has it, the rest as the terminal reads it.
        std::string line;
        if (const std::size_t at = text.find("%1"); at != std::string_view::npos)
            line = Utf8Of(text.substr(0, at)) + std::string(fileName) + Utf8Of(text.substr(at + 2));
        else
            line = Utf8Of(text);
        std::replace(line.begin(), line.end(), '\n', ' ');
        std::fprintf(stderr, "%s: %s\n", m_pszExeName.c_str(), line.c_str());
        std::fflush(stderr);
    }
    return Dialogs().MessageBox(text, m_pszAppName.View(), nType, fileName);
}

int AfxWinMain(int argc, char** argv, const res::ResourceSet& resources) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    // Answered before any window or setting is touched, also without a display.
    if (const std::optional<int> answered = AnswerInformationSwitches(argc, argv, resources))
        return *answered;
    native::ProgramStart start;
    start.argc = argc;
    start.argv = argv;
    start.name = NameAndVersion(resources, argc > 0 ? argv[0] : nullptr).first;
    // Printing and registration need no window, and run without a display.
    start.opensWindows = CWinApp::OpensWindows(std::vector<std::string>(argv, argv + argc));
    start.running = [app]() -> native::Application* { return app->LayerRun(); };
    start.run = [&](std::vector<std::string> arguments) {
        int code = 0;
        if (app->StartRun(resources, std::move(arguments))) {
            code = app->Run();
        } else {
            if (app->m_pMainWnd)
                app->m_pMainWnd->DestroyWindow();
            app->ExitInstance();
            code = app->m_nExitStatus;
        }
        app->EndRun();
        return code;
    };
    return native::RunProgram(start);
}

BOOL AfxOleInit() {
    const CWinApp* app = AfxGetApp();
    return app && app->LayerRun() && native::DesktopServicesAvailable() ? TRUE : FALSE;
}
