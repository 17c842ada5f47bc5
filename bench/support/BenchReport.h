#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Console reporter that keeps the real time and the counters of each benchmark, so that a
// program can print ratios between them after the table, whatever flags it runs with: with
// repetitions the median is kept (the machine may be busy with other work), and with
// --benchmark_report_aggregates_only, where no single run is reported, the aggregates serve.
//
// Benchmarks are named by their function name and their arguments, without the options that
// the run adds ("BM_Redraw/1", not "BM_Redraw/1/min_time:2.000"; a registered name as given).
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const int rank = rankOf(run);
            if (rank == 0) {
                continue;
            }
            Kept& kept = m_kept[nameOf(run)];
            if (rank < kept.rank) {
                continue;
            }
            kept.rank = rank;
            kept.realTime = run.GetAdjustedRealTime();
            kept.cpuTime = run.GetAdjustedCPUTime();
            kept.counters.clear();
            for (const auto& [counter, value] : run.counters) {
                kept.counters[counter] = value.value;
            }
        }
    }

    // The real time of one benchmark (in its own unit), when it ran.
    std::optional<double> time(const std::string& name) const
    {
        const Kept* kept = find(name);
        return kept ? std::optional<double>(kept->realTime) : std::nullopt;
    }

    // The CPU time of one benchmark (in its own unit), when it ran.
    std::optional<double> cpuTime(const std::string& name) const
    {
        const Kept* kept = find(name);
        return kept ? std::optional<double>(kept->cpuTime) : std::nullopt;
    }

    // A counter of one benchmark, when it ran and set it.
    std::optional<double> counter(const std::string& name, const std::string& counterName) const
    {
        const Kept* kept = find(name);
        if (!kept) {
            return std::nullopt;
        }
        const auto found = kept->counters.find(counterName);
        if (found == kept->counters.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    // The time of `numerator` over that of `denominator`, when both ran and the latter took any.
    // Both must be given in the same unit.
    std::optional<double> ratio(const std::string& numerator, const std::string& denominator) const
    {
        const std::optional<double> top = time(numerator);
        const std::optional<double> bottom = time(denominator);
        if (!top || !bottom || *bottom <= 0) {
            return std::nullopt;
        }
        return *top / *bottom;
    }

private:
    struct Kept {
        int rank = 0;
        double realTime = 0;
        double cpuTime = 0;
        std::map<std::string, double> counters;
    };

    static std::string nameOf(const Run& run)
    {
        const std::string& args = run.run_name.args;
        return args.empty() ? run.run_name.function_name : run.run_name.function_name + "/" + args;
    }

    // Which of the reports of one benchmark to keep: the median, else the mean, else a run.
    static int rankOf(const Run& run)
    {
        if (run.error_occurred) {
            return 0;
        }
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "median") {
                return 3;
            }
            return run.aggregate_name == "mean" ? 2 : 0;
        }
        return run.iterations > 0 ? 1 : 0;
    }

    const Kept* find(const std::string& name) const
    {
        const auto found = m_kept.find(name);
        return found == m_kept.end() ? nullptr : &found->second;
    }

    std::map<std::string, Kept> m_kept;
};

// Runs off screen unless the caller named a platform.
inline void offscreenUnlessSet()
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

} // namespace bench
