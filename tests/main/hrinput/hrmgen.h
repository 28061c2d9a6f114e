// Writes Polar recordings for the tests: a header, an optional note, an
// optional lap section and sample lines, with the line end of choice.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace harvel::test {

struct LapPlan {
    std::string time;                // "00:01:00" (".0" is appended)
    std::string heartRate = "150";   // fourth field of the lap's first line
    std::string lactate = "0";       // first field of the lap's third line
};

struct RecordingPlan {
    std::string eol = "\r\n";
    bool finalEol = true;
    std::string date = "Date=20261215";
    std::string startTime = "StartTime=10:15:30.0";
    std::string interval = "Interval=5";
    std::string maxHr = "MaxHR=210";
    std::string restHr = "RestHR=40";
    std::optional<std::vector<std::string>> note;  // its lines; nullopt: no [Note] section
    std::optional<std::vector<LapPlan>> laps;      // nullopt: no [IntTimes] section
    std::vector<std::string> samples;
    bool hrData = true;                            // write the "[HRData]" line
};

inline std::string makeHrm(const RecordingPlan& s) {
    std::vector<std::string> lines{"[Params]", "Version=106", "Monitor=12", s.date, s.startTime, "Length=00:30:00.0",
                                   s.interval, "Upper1=0", "Lower1=0", s.maxHr, s.restHr, "VO2max=60", "Weight=500", ""};
    if (s.note) {
        lines.push_back("[Note]");
        for (const std::string& l : *s.note) lines.push_back(l);
        lines.push_back("");
    }
    if (s.laps) {
        lines.push_back("[IntTimes]");
        for (const LapPlan& lap : *s.laps) {
            lines.push_back(lap.time + ".0\t150\t140\t" + lap.heartRate + "\t160");
            lines.push_back("0\t0\t0\t0\t0\t0");
            lines.push_back(lap.lactate + "\t0\t0\t0\t0\t0");
            lines.push_back("0\t0\t0\t0\t0");
            lines.push_back("0\t0\t0\t0\t0\t0");
        }
        lines.push_back("");
    }
    lines.push_back("[Summary-123]");
    lines.push_back("0\t0\t0\t0");
    lines.push_back("");
    if (s.hrData) lines.push_back("[HRData]");
    for (const std::string& l : s.samples) lines.push_back(l);
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < lines.size() || s.finalEol) out += s.eol;
    }
    return out;
}

// "hh:mm:ss" of a number of seconds.
inline std::string clockText(int seconds) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buf;
}

// One step of a generated test: its start and end mark in seconds, the
// speed fields of the samples from 5 s before the start to the end (taken in
// turn), the end lap's heart rate and lactate fields.
struct StepPlan {
    int start, end;
    std::vector<std::string> speeds;
    std::string heartRate = "150", lactate = "0";
};

// A recording of steps: a mark pair per step (plus `extraMarks` laps at the
// end), samples every `interval` seconds from 0 to 30 s past the last mark,
// speed field "100" outside the steps and heart rate 120 + t / 10.
inline RecordingPlan stepRecording(const std::vector<StepPlan>& steps, int interval, int extraMarks = 0) {
    RecordingPlan s;
    s.interval = "Interval=" + std::to_string(interval);
    std::vector<LapPlan> laps;
    int last = 0;
    for (const StepPlan& st : steps) {
        laps.push_back({clockText(st.start), "140", "0"});
        laps.push_back({clockText(st.end), st.heartRate, st.lactate});
        last = st.end;
    }
    for (int i = 1; i <= extraMarks; ++i) laps.push_back({clockText(last + 10 * i), "150", "0"});
    last += 10 * extraMarks;
    s.laps = laps;
    std::vector<std::size_t> used(steps.size(), 0);
    for (int t = 0; t <= last + 30; t += interval) {
        std::string speed = "100";
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (t > steps[i].start - 5 && t <= steps[i].end) speed = steps[i].speeds[used[i]++ % steps[i].speeds.size()];
        s.samples.push_back(std::to_string(120 + t / 10) + "\t" + speed + "\t30");
    }
    return s;
}

}  // namespace harvel::test
