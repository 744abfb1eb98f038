#pragma once
// A text printed on a device the way the edit view prints it (one layout, then each page's runs
// put on the device), each page drawn into a metafile and read back from its records. Plain
// types.

#include <string>
#include <string_view>
#include <vector>

#include "platform/PrintLayout.h"
#include "platform/native/Print.h"

// A run of text as the metafile holds it: its characters and where it starts.
struct DrawnRun {
    std::u16string text;
    long x = 0;
    long y = 0;
};

struct Printed {
    printing::TextLayout layout;
    std::vector<std::vector<DrawnRun>> pages;
};

// The metrics the edit view lays a text out with on the device.
printing::PageMetrics PageMetricsOf(const platform::native::PrintDevice& device);

// Every page of text, each drawn on a metafile made on the device's DC.
Printed PrintThroughMetafiles(platform::native::PrintDevice& device, std::string_view text);

// The text runs of an enhanced metafile (an HENHMETAFILE), in the order they were drawn.
std::vector<DrawnRun> RunsOfMetafile(std::uintptr_t metafile);

// Page n (from 0) of text put on the device.
void PutPage(platform::native::PrintDevice& device, std::string_view text,
             const printing::TextLayout& layout, std::size_t n);

// The pages of text put on the device as a job would: BeginPage, the runs, FinishPage.
bool PutPages(platform::native::PrintDevice& device, std::string_view text,
              const printing::TextLayout& layout);

// The visible window of that class among the thread's own (an HWND; 0: none): test programs
// that run at the same time share a desktop.
std::uintptr_t ThreadWindowOfClass(const wchar_t* className);
