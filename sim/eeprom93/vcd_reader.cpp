// Value Change Dump reader.
#include "sim/eeprom93/vcd_reader.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr uint64_t PS_PER_NS = 1000;

// A timescale unit and its length.
struct TimeUnit {
    const char* name;  // as written in the file
    uint64_t ps;       // length in ps (0: too short to represent)
};
constexpr TimeUnit TIME_UNITS[] = {
    {"s", 1'000'000'000'000}, {"ms", 1'000'000'000}, {"us", 1'000'000}, {"ns", 1'000}, {"ps", 1}, {"fs", 0}};

// "10 ns" or "10ns" to picoseconds; 0 when not understood (or below 1 ps).
uint64_t parse_timescale(const std::string& text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0) return 0;
    const uint64_t count = std::strtoull(text.substr(0, digits).c_str(), nullptr, 10);
    std::string unit = text.substr(digits);
    unit.erase(0, unit.find_first_not_of(" \t"));
    for (const TimeUnit& known : TIME_UNITS) {
        if (unit == known.name) return count * known.ps;
    }
    return 0;
}

// Everything up to the next "$end", joined with single spaces.
std::string section_body(std::istream& in) {
    std::string body, word;
    while (in >> word && word != "$end") body += (body.empty() ? "" : " ") + word;
    return body;
}

// State of one read.
struct Parser {
    VcdCapture& capture;               // what is being filled
    std::map<std::string, int> by_id;  // identifier code to signal index
    std::vector<std::string> scopes;   // open scopes, innermost last
    uint64_t time = 0;                 // current time in ns
};

// One $keyword ... $end section of the header.
bool parse_declaration(Parser& parser, const std::string& keyword, std::istream& in, std::string& error) {
    const std::string body = section_body(in);
    std::istringstream words(body);
    if (keyword == "$timescale") {
        parser.capture.timescale_ps = parse_timescale(body);
        if (parser.capture.timescale_ps == 0) error = "unsupported timescale '" + body + "'";
    } else if (keyword == "$scope") {
        std::string kind, name;
        words >> kind >> name;
        parser.scopes.push_back(name);
    } else if (keyword == "$upscope" && !parser.scopes.empty()) {
        parser.scopes.pop_back();
    } else if (keyword == "$var") {
        std::string type, width, id, name;
        words >> type >> width >> id >> name;
        if (width != "1") return true;  // only one-bit wires are of interest
        parser.by_id[id] = static_cast<int>(parser.capture.signals.size());
        parser.capture.signals.push_back({parser.scopes.empty() ? "" : parser.scopes.back(), name, id});
    }
    return error.empty();
}

// A scalar change such as "1!"; changes of unknown identifiers are skipped.
void parse_value(Parser& parser, const std::string& token) {
    const char value = token[0];
    if (value != '0' && value != '1' && value != 'x' && value != 'X' && value != 'z' && value != 'Z') return;
    const auto found = parser.by_id.find(token.substr(1));
    if (found == parser.by_id.end()) return;
    parser.capture.changes.push_back({parser.time, found->second, value != '0'});
}

// A timestamp, a scalar change, or something to skip (keywords, vectors, reals).
bool parse_body_token(Parser& parser, const std::string& token, std::string& error) {
    if (token[0] == '#') {
        const uint64_t units = std::strtoull(token.c_str() + 1, nullptr, 10);
        const uint64_t time = units * parser.capture.timescale_ps / PS_PER_NS;
        if (time < parser.time) {
            error = "time goes backwards at " + token;
            return false;
        }
        parser.time = time;
        parser.capture.end_ns = time;
    } else if (token[0] != '$' && token[0] != 'b' && token[0] != 'r') {
        parse_value(parser, token);
    }
    return true;
}

}  // namespace

bool vcd_read(const char* path, VcdCapture& capture, std::string& error) {
    capture = VcdCapture{};
    capture.timescale_ps = PS_PER_NS;
    error.clear();
    std::ifstream in(path);
    if (!in) {
        error = std::string("cannot open ") + path;
        return false;
    }
    Parser parser{capture, {}, {}, 0};
    std::string token;
    bool in_body = false;
    while (in >> token) {
        if (!in_body && token == "$enddefinitions") {
            section_body(in);
            in_body = true;
        } else if (!in_body && token[0] == '$') {
            if (!parse_declaration(parser, token, in, error)) return false;
        } else if (in_body && !parse_body_token(parser, token, error)) {
            return false;
        }
    }
    if (!in_body) error = "no $enddefinitions";
    return in_body;
}

int vcd_find_signal(const VcdCapture& capture, const std::string& name) {
    for (std::size_t i = 0; i < capture.signals.size(); ++i) {
        if (capture.signals[i].name == name) return static_cast<int>(i);
    }
    return -1;
}
