#pragma once
// A private cupsd for one test (tests/support/cupsd.sh), with queues of its own that keep what
// they were handed in the spool: CUPS_SERVER points at it while it lives, and at no server
// afterwards. It runs only as root; elsewhere Start says no.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <cups/cups.h>

#ifndef RANVEL_CUPSD_SCRIPT
#error "RANVEL_CUPSD_SCRIPT names tests/support/cupsd.sh"
#endif

class Cupsd {
public:
    Cupsd() = default;
    Cupsd(const Cupsd&) = delete;
    Cupsd& operator=(const Cupsd&) = delete;
    ~Cupsd() {
        if (!m_folder.empty()) {
            Shell(std::string(RANVEL_CUPSD_SCRIPT " stop '") + m_folder.string() + "'");
            setenv("CUPS_SERVER", (m_folder / "gone.sock").c_str(), 1);
            cupsSetServer(nullptr);
        }
    }

    // Starts it in folder (made when missing); false where it cannot run here.
    bool Start(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        if (Shell(std::string(RANVEL_CUPSD_SCRIPT " start '") + folder.string() + "'") != 0)
            return false;
        m_folder = folder;
        setenv("CUPS_SERVER", (folder / "cups.sock").c_str(), 1);
        // libcups keeps the server it was first told of.
        cupsSetServer(nullptr);
        return true;
    }

    // A queue on the PDF printer's description that writes to /dev/null, on its default paper
    // ("A4", "A5"), the default printer when asked.
    bool AddQueue(const std::string& name, const std::string& paper, bool isDefault = false) {
        const std::string add = "lpadmin -p '" + name +
                                "' -E -v file:///dev/null -P "
                                "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -o PageSize=" +
                                paper;
        return Shell(add) == 0 && (!isDefault || Shell("lpadmin -d '" + name + "'") == 0);
    }

    // A command with CUPS_SERVER at this server (lpadmin, cupsreject ...); its status.
    static int Shell(const std::string& command) {
        return std::system((command + " >/dev/null 2>&1").c_str());
    }

    // What the jobs handed over, oldest first: the spool's documents.
    std::vector<std::filesystem::path> Documents() const {
        std::vector<std::filesystem::path> documents;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder / "spool"))
            if (entry.path().filename().string().starts_with("d"))
                documents.push_back(entry.path());
        std::sort(documents.begin(), documents.end());
        return documents;
    }

    // Every job the server knows of, done or not, one line each (lpstat -W all -o).
    static std::string Jobs() {
        std::string jobs;
        if (FILE* pipe = popen("lpstat -W all -o 2>/dev/null", "r")) {
            char buffer[4096];
            for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                jobs.append(buffer, n);
            pclose(pipe);
        }
        return jobs;
    }

private:
    std::filesystem::path m_folder;
};
