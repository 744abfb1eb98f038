#pragma once
// The bytes of each block of the edit control's text, in block order, kept in runs of a few
// hundred blocks: a block added or removed moves only the others of its run (a line break typed
// at the top of 131,072 lines moved them all, 0.8 ms), and a lookup walks the runs, not the blocks.

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace platform::qt {

class BlockBytes {
public:
    static constexpr std::size_t kRun = 512;

    BlockBytes() { Assign(1); }

    std::size_t size() const { return m_size; }
    std::string& operator[](std::size_t i) {
        const auto [run, k] = Find(i);
        return m_runs[run][k];
    }

    // n empty blocks.
    void Assign(std::size_t n) {
        m_runs.clear();
        m_size = 0;
        Insert(0, n);
    }
    void PushBack(std::string bytes) {
        if (m_runs.empty() || m_runs.back().size() >= kRun)
            m_runs.emplace_back().reserve(kRun);
        m_runs.back().push_back(std::move(bytes));
        ++m_size;
    }
    // n empty blocks before block at (at most size()).
    void Insert(std::size_t at, std::size_t n) {
        if (n == 0)
            return;
        if (m_runs.empty())
            m_runs.emplace_back();
        const auto [run, k] = Find(at);
        auto& blocks = m_runs[run];
        blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(k), n, std::string());
        m_size += n;
        if (blocks.size() > 2 * kRun)
            Split(run);
    }
    // Removes n blocks from block at on: the bytes they held.
    std::size_t Erase(std::size_t at, std::size_t n) {
        std::size_t bytes = 0;
        while (n > 0 && at < m_size) {
            const auto [run, k] = Find(at);
            auto& blocks = m_runs[run];
            const std::size_t here = std::min(n, blocks.size() - k);
            const auto first = blocks.begin() + static_cast<std::ptrdiff_t>(k);
            const auto last = first + static_cast<std::ptrdiff_t>(here);
            for (auto b = first; b != last; ++b)
                bytes += b->size();
            blocks.erase(first, last);
            if (blocks.empty())
                m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(run));
            m_size -= here;
            n -= here;
        }
        return bytes;
    }
    // f(bytes) for blocks from to last, in order.
    template <class F> void ForRange(std::size_t from, std::size_t last, F f) {
        auto [run, k] = Find(from);
        for (std::size_t i = from; i <= last && i < m_size; ++i, ++k) {
            if (k == m_runs[run].size())
                ++run, k = 0;
            f(m_runs[run][k]);
        }
    }
    template <class F> void ForEach(F f) const {
        for (const auto& blocks : m_runs)
            for (const std::string& bytes : blocks)
                f(bytes);
    }

private:
    // The run that holds block i and its place there; for i == size(), the end of the last run.
    std::pair<std::size_t, std::size_t> Find(std::size_t i) const {
        std::size_t run = 0;
        while (run + 1 < m_runs.size() && i >= m_runs[run].size()) {
            i -= m_runs[run].size();
            ++run;
        }
        return {run, i};
    }
    void Split(std::size_t run) {
        std::vector<std::string> blocks = std::move(m_runs[run]);
        std::vector<std::vector<std::string>> pieces;
        for (std::size_t from = 0; from < blocks.size(); from += kRun) {
            const auto first = blocks.begin() + static_cast<std::ptrdiff_t>(from);
            const auto last =
                blocks.begin() + static_cast<std::ptrdiff_t>(std::min(from + kRun, blocks.size()));
            pieces.emplace_back(std::make_move_iterator(first), std::make_move_iterator(last));
        }
        m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(run));
        m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(run),
                      std::make_move_iterator(pieces.begin()),
                      std::make_move_iterator(pieces.end()));
    }

    std::vector<std::vector<std::string>> m_runs;
    std::size_t m_size = 0;
};

} // namespace platform::qt
