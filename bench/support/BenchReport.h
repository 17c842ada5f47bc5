#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Console reporter that keeps the mean real time of each benchmark, so that a program can
// print ratios between them after the table.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }

    // The time of one benchmark, when it ran.
    std::optional<double> time(const std::string& name) const
    {
        const auto found = times.find(name);
        if (found == times.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    // The time of `numerator` over that of `denominator`, when both ran and the latter took any.
    std::optional<double> ratio(const std::string& numerator, const std::string& denominator) const
    {
        const std::optional<double> top = time(numerator);
        const std::optional<double> bottom = time(denominator);
        if (!top || !bottom || *bottom <= 0) {
            return std::nullopt;
        }
        return *top / *bottom;
    }

    std::map<std::string, double> times;
};

// Runs off screen unless the caller named a platform.
inline void offscreenUnlessSet()
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

} // namespace bench
