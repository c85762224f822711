/*
 * Plans and writes a reproducible synthetic archive of protocols. PlanArchive draws every decision
 * from one RandomSource seeded with the options: which working days get a folder, how many parts
 * each day and station gets, batch and serial numbers, times and file names. GenerateArchive then
 * builds each planned protocol with its own stream forked from the seed by its plan index, so a
 * protocol's content does not depend on how much randomness the protocols before it used.
 * WriteArchive feeds those entries into folders, files and an optional tab-separated manifest.
 */
#include "archive_generator.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>

#include "station_catalog.h"
#include "station_setup.h"
#include "util/numbers.h"

namespace scopra::archive {
namespace {

constexpr int32_t kDay = 86400;
constexpr int kPartsPerDayFolder = 12;

constexpr std::array<std::string_view, 5> kUsers = {"Werker A", "Werker B", "Schichtführer",
                                                    "Einrichter", ""};
constexpr std::array<std::string_view, 4> kRemarks = {
    "Erstteil nach Rüsten", "Werkzeugwechsel", "Nacharbeit", "Stichprobe Qualitätssicherung"};

// Counts back a year span of 365-day years (years below 1 count as one) from midnight of the last
// day and keeps Monday to Friday, oldest first. For example, three years give 1095 calendar days,
// about 782 of them weekdays.
std::vector<int32_t> WorkingDays(const ArchiveOptions& options) {
    DateRecord midnight = options.lastDay;
    midnight.hour = midnight.minute = midnight.second = 0;
    const int32_t last = DateRecordToSeconds(midnight);
    const int32_t span = std::max(options.years, 1) * 365;
    std::vector<int32_t> days;
    for (int32_t d = span - 1; d >= 0; --d) {
        const int32_t day = last - d * kDay;
        const int weekday = SecondsToDateRecord(day).weekday;
        if (weekday >= 1 && weekday <= 5)
            days.push_back(day);
    }
    if (days.empty())
        days.push_back(last);  // a span of weekend days only
    return days;
}

// `total` parts over `bins` bins, each at least one when total allows, a little uneven.
std::vector<int> Spread(int total, int bins, RandomSource& random) {
    // Each bin starts with total / bins and the remainder goes to the first bins: 14 over 4 gives
    // 4, 4, 3, 3. Then bins random moves shift a third of one bin to another; the sum never
    // changes, a source bin always keeps at least one, and a move onto the same bin changes
    // nothing. bins must be above zero.
    std::vector<int> counts(static_cast<size_t>(bins), total / bins);
    for (int i = 0; i < total % bins; ++i)
        ++counts[static_cast<size_t>(i)];
    for (int moves = 0; moves < bins; ++moves) {
        auto& from = counts[static_cast<size_t>(random.Int(0, bins - 1))];
        auto& to = counts[static_cast<size_t>(random.Int(0, bins - 1))];
        const int share = from / 3;
        if (from - share >= 1)
            from -= share, to += share;
    }
    return counts;
}

// The year folder and a month-day folder, e.g. the 27th of June 2025 gives "2025/0627".
std::string DayFolder(int32_t day) {
    const DateRecord d = SecondsToDateRecord(day);
    return PaddedIntText(d.year, 4, true) + '/' + PaddedIntText(d.month, 2, true) +
           PaddedIntText(d.day, 2, true);
}

// Running serial and batch numbers of one station, kept over all days so numbers keep rising.
struct StationState {
    int serial = 0;
    int batch = 0;
};

}  // namespace

std::vector<PlannedProtocol> PlanArchive(const ArchiveOptions& options) {
    std::vector<PlannedProtocol> plan;
    if (options.count <= 0)
        return plan;
    // The plan depends on the exact order of the random calls below; adding or moving one changes
    // every later folder and name.
    RandomSource random(options.seed);
    const auto& catalog = StationCatalog();
    const int stations = static_cast<int>(catalog.size());

    std::vector<StationState> state(catalog.size());
    for (StationState& s : state) {
        s.serial = random.Int(1000, 5000);
        s.batch = random.Int(100, 900);
    }

    const std::vector<int32_t> workingDays = WorkingDays(options);
    // One day folder per twelve parts, rounded up and capped at the working days there are: 300
    // parts give 25 folders, 13 parts give 2. dayCount never exceeds count, so every day in perDay
    // gets at least one part.
    const int dayCount = std::clamp((options.count + kPartsPerDayFolder - 1) / kPartsPerDayFolder,
                                    1, static_cast<int>(workingDays.size()));
    const std::vector<int> perDay = Spread(options.count, dayCount, random);
    plan.reserve(static_cast<size_t>(options.count));

    for (int d = 0; d < dayCount; ++d) {
        // One working day from each of dayCount equal stretches of the period.
        const auto bucket = [&](int k) {
            // bucket(k) is ceil(k * days / dayCount); with 782 days and 25 folders the first
            // stretch is days 0 to 31. Because dayCount is at most the number of working days,
            // every stretch holds at least one day, and the picks are in chronological order.
            return static_cast<int>(
                (static_cast<int64_t>(k) * static_cast<int64_t>(workingDays.size()) + dayCount -
                 1) /
                dayCount);
        };
        const auto pick = static_cast<size_t>(random.Int(bucket(d), bucket(d + 1) - 1));
        const int32_t day = workingDays[pick];
        const std::string folder = DayFolder(day);

        // Every station gets its turn as the day's main station; one or two others may run.
        const int today = perDay[static_cast<size_t>(d)];
        // The main station rotates with d. Extra stations are only added while there are fewer
        // stations than parts, so the Spread below gives each running station at least one part; a
        // drawn station already running is dropped but still uses up its try.
        std::vector<int> running{d % stations};
        for (int extra = random.Int(0, 2); extra > 0 && static_cast<int>(running.size()) < today;
             --extra) {
            const int s = random.Int(0, stations - 1);
            if (std::find(running.begin(), running.end(), s) == running.end())
                running.push_back(s);
        }
        const std::vector<int> parts = Spread(today, static_cast<int>(running.size()), random);

        for (size_t r = 0; r < running.size(); ++r) {
            const auto s = static_cast<size_t>(running[r]);
            const StationProgram& program = catalog[s];
            StationState& st = state[s];
            // The batch number goes up on about 60 % of a station's days; stations without a batch
            // prefix get no batch and no "~" in their names.
            if (random.Chance(0.6))
                ++st.batch;
            const std::string batch = program.batchPrefix.empty()
                                          ? ""
                                          : program.batchPrefix + PaddedIntText(st.batch, 4, true);
            // The first part of each station starts between 6:00 and 6:30.
            int32_t time = day + 6 * 3600 + random.Int(0, 1800);
            std::string number;
            int repeat = 0;
            for (int k = 0; k < parts[r]; ++k) {
                // A part is measured again now and then; that file gets a "#" tail.
                std::string tail;
                // A repeat is never the first part and keeps the previous number: the second
                // measurement gets "#2", the third "#3". Otherwise a new serial is taken and,
                // rarely, an "@1" or "@2" tail is added.
                if (k > 0 && random.Chance(0.04)) {
                    ++repeat;
                    tail = "#" + IntText(repeat + 1);
                } else {
                    repeat = 0;
                    number = PaddedIntText(++st.serial, program.numberDigits, true);
                    if (random.Chance(0.02))
                        tail = "@" + IntText(random.Int(1, 2));
                }
                // Parts follow 20 to 90 seconds apart, capped at the day's last second so they
                // stay in its folder.
                time = std::min(time + random.Int(20, 90), day + kDay - 1);

                PlannedProtocol p;
                p.station = s;
                p.part.time = time;
                p.part.batch = batch;
                p.part.index = number;
                // The empty entry in kUsers gives some parts no user.
                p.part.user = std::string(random.Pick<std::string_view>(kUsers));
                if (random.Chance(0.05))
                    p.part.remark = std::string(random.Pick<std::string_view>(kRemarks));
                std::string name = batch.empty() ? std::string() : batch + "~";
                name += number;
                name += tail;
                name += ".txt";
                p.relativePath = folder;
                p.relativePath += '/';
                p.relativePath += program.component;
                p.relativePath += '/';
                p.relativePath += name;
                // The index in the plan, unique per protocol; GenerateArchive forks the protocol's
                // random stream from it.
                p.stream = plan.size();
                plan.push_back(std::move(p));
            }
        }
    }
    return plan;
}

bool GenerateArchive(const ArchiveOptions& options,
                     const std::function<bool(const ArchiveEntry&)>& sink) {
    const auto& catalog = StationCatalog();
    std::vector<StationSetup> setups;
    // One prepared setup per catalog entry, in catalog order, so planned.station indexes it
    // directly.
    setups.reserve(catalog.size());
    for (const StationProgram& program : catalog)
        setups.push_back(PrepareStation(program));

    const RandomSource root(options.seed);
    // The plan is a temporary, so moving its paths out is harmless.
    for (PlannedProtocol& planned : PlanArchive(options)) {
        RandomSource random = root.Fork(planned.stream + 1);
        ArchiveEntry entry{
            std::move(planned.relativePath),
            MakeProtocol(setups[planned.station], planned.part, options.odd, random)};
        if (!sink(entry))
            return false;
    }
    return true;
}

bool WriteArchive(const ArchiveOptions& options, const std::string& directory,
                  const std::string& manifest, std::string* error) {
    namespace fs = std::filesystem;
    // Stores the message only when the caller passed somewhere to put it; returns false for a
    // direct return.
    auto fail = [&](const std::string& message) {
        if (error)
            *error = message;
        return false;
    };
    std::error_code made;
    fs::create_directories(directory, made);
    if (made)
        return fail("cannot create " + directory + ": " + made.message());
    std::ofstream list;
    if (!manifest.empty()) {
        // An existing manifest is truncated; the first line names the columns.
        list.open(manifest, std::ios::binary | std::ios::trunc);
        if (!list)
            return fail("cannot write " + manifest);
        list << "path\tchecksum\tresult\tpoints\tnotes\n";
    }
    const fs::path root(directory);
    fs::path lastFolder;
    std::string problem;
    const bool done = GenerateArchive(options, [&](const ArchiveEntry& entry) {
        const fs::path file = root / entry.relativePath;
        std::error_code ec;
        // Remembering the last folder skips create_directories for consecutive files in the same
        // folder.
        if (file.parent_path() != lastFolder) {
            fs::create_directories(file.parent_path(), ec);
            if (ec) {
                problem = "cannot create " + file.parent_path().string() + ": " + ec.message();
                return false;
            }
            lastFolder = file.parent_path();
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(entry.protocol.text.data(),
                  static_cast<std::streamsize>(entry.protocol.text.size()));
        // Closing before the check makes a failed flush of the buffered text show up as an error.
        out.close();
        if (!out) {
            problem = "cannot write " + file.string();
            return false;
        }
        if (list.is_open()) {
            const GeneratedProtocol& p = entry.protocol;
            std::string notes;
            if (p.editedByHand)
                notes += "edited ";
            if (p.pluginResults > 0)
                notes += "plugins=" + IntText(p.pluginResults) + ' ';
            // Drops the space after the last note.
            if (!notes.empty())
                notes.pop_back();
            list << entry.relativePath << '\t' << ExpectationName(p.checksum) << '\t' << p.result
                 << '\t' << p.points << '\t' << notes << '\n';
        }
        return true;
    });
    if (!done)
        return fail(problem);
    if (list.is_open()) {
        // Closing flushes the manifest so a failed write is noticed before reporting success.
        list.close();
        if (!list)
            return fail("cannot write " + manifest);
    }
    return true;
}

}  // namespace scopra::archive
