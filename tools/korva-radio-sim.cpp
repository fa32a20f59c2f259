// korva-radio-sim: a KORVA-77 radio on a pseudo-terminal, for trying and testing the
// programming link without a radio. It prints the device to open, holds a 1024-byte
// memory, answers program-mode entry, identification, read and write frames and 'E', and
// can inject faults and pace its bytes at 9600 baud. Run with --help for the options.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/careful_files.h"
#include "core/default_image.h"
#include "core/global_state.h"
#include "core/radio_image.h"

namespace {

using Clock = std::chrono::steady_clock;
using Memory = std::array<uint8_t, 1024>;

// Log lines carry the seconds since the simulator started.
double secondsSinceStart() {
    // The start time is taken on the first call, so main calls this once before anything else and
    // that moment becomes zero for every log timestamp.
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One byte on a 9600-baud 8N1 line: a start bit, 8 data bits and a stop bit.
constexpr auto kByteTime = std::chrono::nanoseconds(1'000'000'000LL * 10 / 9600);

// kAck accepts an entry frame, programming mode and each written block; kNak is only used to
// refuse an entry frame under --nak; 'E', 'R' and 'W' end a session or open a block frame.
constexpr uint8_t kAck = 0x06;
constexpr uint8_t kNak = 0x15;
constexpr uint8_t kIdentify = 0x02;
constexpr uint8_t kEnd = 'E';
constexpr uint8_t kRead = 'R';
constexpr uint8_t kWrite = 'W';
constexpr char kEntry[] = "QLAV462";
// Must equal the length of kEntry; receive compares a window of exactly this many recent bytes
// with it.
constexpr size_t kEntrySize = 7;
// Sixteen bytes: dumpMemory writes all 16 at the head of a .rdat file, while loadMemory checks
// only the first 8.
constexpr char kSignature[] = "KORVA-77Ver1.0.2";

struct Options {
    std::string imagePath;
    bool sampleChannels = false;
    std::optional<uint8_t> model;  // identification byte 1; default: memory byte 441
    // Chooses byte 3 of the identification answer: '1' when true, '0' with --no-special.
    bool special = true;
    bool silent = false;
    int silentAfter = -1;  // transfers ended with 'E' before the radio stops answering
    // Entry frames to refuse; Radio copies this into naksLeft_ and counts it down, so the count
    // runs across sessions rather than per session.
    int naks = 0;
    int dropAfter = -1;   // leave the block frame after the first N unanswered, once
    int wrongBlock = -1;  // the data block of this block frame carries wrongAddress,
    int wrongAddress = 0;
    int wrongTimes = 1;    // in this many programming sessions
    int hangupAfter = -1;  // close the line when block frame N + 1 arrives
    // When set, main spaces both incoming and outgoing bytes kByteTime apart instead of handling
    // them as soon as they are read.
    bool paced = false;
    std::string dumpPath;
    std::vector<std::pair<int, uint8_t>> corrupt;  // written byte at address stored XOR mask
    int exitAfter = 0;  // transfers ended with 'E' before exiting; 0 = run until stopped
    int restartAfterWrite = 0;  // seconds of silence after a write's 'E' (a rebooting radio)
    // Replaced if something already exists at the path, and removed again when the simulator
    // stops.
    std::string linkPath;
    bool verbose = false;
    struct BenchOptions* bench = nullptr;  // --bench: a sequence of radios (see below)
};

// Declared ahead because usage, defined before BenchOptions, prints the bench's options after its
// own.
void benchUsage(FILE* out);  // the bench's options, below

void usage(FILE* out) {
    std::fputs(
        "usage: korva-radio-sim [options]\n"
        "A KORVA-77 radio on a pseudo-terminal. Prints the device path on the first line of\n"
        "standard output; point a port at it ([Ports] COM1=<path>) and read or write.\n"
        "\n"
        "  --image FILE          start with the memory of a data file (1057 bytes with the\n"
        "                        signature), a start-up file (Init.dat, 1041 bytes) or a bare\n"
        "                        1024-byte memory; default: the factory default image\n"
        "  --sample              put four sample channels into the memory\n"
        "  --vhf | --uhf         identify as a VHF or UHF radio (default: memory byte 441)\n"
        "  --no-special          identify without the special CDCSS code (byte 3 = '0')\n"
        "  --silent              never answer\n"
        "  --silent-after K      stop answering once K transfers have ended with 'E'\n"
        "  --nak K               refuse the first K entry frames with 0x15\n"
        "  --drop-after N        answer N block frames, leave the next unanswered (once)\n"
        "  --wrong-address N:A[:T] the data block for block frame N carries address A (hex),\n"
        "                        in T programming sessions (default 1)\n"
        "  --hangup-after N      answer N block frames, then close the line like a pulled\n"
        "                        cable and exit\n"
        "  --paced               take and give bytes at 9600 baud (1.04 ms a byte)\n"
        "  --corrupt ADDR[:MASK] a byte written to ADDR (hex) is stored XORed with MASK (hex,\n"
        "                        default 01), like a cable that flips bits; may be repeated\n"
        "  --dump FILE           write the memory to FILE on exit (1024 bytes; a name\n"
        "                        ending in .rdat gets a data file; - prints it in hex on\n"
        "                        standard output)\n"
        "  --exit-after K        exit once K transfers have ended with 'E'\n"
        "  --restart-after-write R  restart after each write: answer nothing for R seconds\n"
        "                        once a transfer that wrote blocks has ended with 'E'\n"
        "  --link PATH           also make PATH a symbolic link to the device\n"
        "  --verbose             log every frame on standard error, with the seconds since start\n"
        "Block frames are counted from 1 after each program-mode entry. SIGINT or SIGTERM\n"
        "ends the simulator (and writes the dump).\n",
        out);
    benchUsage(out);
}

// Accepts only a string that is wholly a number in the base: "12" gives 12, while "12x", "" and an
// out-of-range value return false and leave *value untouched.
bool parseInt(const char* text, int* value, int base = 10) {
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, base);
    if (errno || end == text || *end) return false;
    *value = static_cast<int>(parsed);
    return true;
}

// A corrupted bit: "ADDR[:MASK]" in hex, ADDR 0..3FF and MASK 01..FF (01 when left out).
bool parseCorruption(const std::string& text, int* address, uint8_t* mask) {
    // With no colon, substr(0, npos) takes the whole text as the address and the mask stays 1;
    // "03A:80" gives address 0x3A and mask 0x80, "03A:0" is refused.
    const size_t colon = text.find(':');
    int bits = 1;
    if (!parseInt(text.substr(0, colon).c_str(), address, 16) || *address < 0 ||
        *address > 0x3FF ||
        (colon != std::string::npos &&
         (!parseInt(text.substr(colon + 1).c_str(), &bits, 16) || bits < 1 || bits > 0xFF)))
        return false;
    *mask = static_cast<uint8_t>(bits);
    return true;
}

// ==== Bench of radios (--bench): options =================================================
// A dealer's bench: several radios, one after another, on the same port. Each has alignment
// data of its own (so a fingerprint of its own), a band code from a list, bytes of its own
// at 0x2F8..0x2FF and, optionally, a channel of its own; it answers for P seconds from the
// first frame it receives, then the port is silent for G seconds (the swap), then the next
// radio answers. Chosen radios corrupt a byte on write, restart after a write or are of the
// other kind.
struct BenchOptions {
    // Stays 0 unless --bench is given; Bench then stays inactive even when other bench options
    // were set.
    int radios = 0;
    int first = 1;           // the first radio's serial: its alignment data follows from it
    std::vector<int> bands;  // band codes cycled through; empty: the memory's own
    bool ownChannels = false;
    double presentSeconds = 30.0;
    double gapSeconds = 2.0;
    std::vector<std::pair<int, std::pair<int, uint8_t>>> corrupt;  // radio, (address, mask)
    std::vector<std::pair<int, double>> restart;                   // radio, silent seconds
    std::vector<int> otherKind;                                    // radios of the other kind
};

void benchUsage(FILE* out) {
    std::fputs(
        "\n"
        "A bench of radios on one port:\n"
        "  --bench N             present N radios one after another, each with alignment data\n"
        "                        (0x300-0x3FF) and bytes 0x2F8-0x2FF of its own\n"
        "  --bench-first S       the radios' serials start at S (default 1): benches with\n"
        "                        different S present different radios\n"
        "  --bench-bands LIST    band codes the radios cycle through, e.g. 147,33 (default:\n"
        "                        the memory's own)\n"
        "  --bench-channels      each radio starts with a channel 1 of its own\n"
        "  --present P           a radio answers for P seconds from its first frame (default 30)\n"
        "  --gap G               then the port is silent G seconds before the next (default 2)\n"
        "  --bench-corrupt K:ADDR[:MASK]  radio K (from 1) stores a byte written to ADDR XORed\n"
        "                        with MASK; may be repeated\n"
        "  --bench-restart K:R   radio K is silent R seconds after each transfer that wrote\n"
        "  --bench-other-kind K  radio K is of the other kind (VHF among UHF, or the reverse)\n"
        "With --bench, --dump writes every radio's memory, 1024 bytes each, one after another\n"
        "(- prints them in hex, each after a line \"radio K\"). After the last radio the port\n"
        "stays silent.\n",
        out);
}

// One bench option at argv[i]: 1 taken (i moved past its value), 0 not a bench option,
// -1 a bad value (reported).
int parseBenchOption(Options& options, const std::string& arg, int& i, int argc, char** argv) {
    // One static instance, so every bench option fills the same BenchOptions and the pointer
    // stored in Options stays valid after parseOptions returns.
    static BenchOptions bench;
    const bool mine = arg == "--bench" || arg == "--bench-first" || arg == "--bench-bands" || arg == "--bench-channels" ||
                      arg == "--present" || arg == "--gap" || arg == "--bench-corrupt" ||
                      arg == "--bench-restart" || arg == "--bench-other-kind";
    if (!mine) return 0;
    // Any bench option, even --gap alone, attaches the bench; Bench only acts when radios is at
    // least 1.
    options.bench = &bench;
    // The one bench option that takes no value, so it must be handled before the value check
    // below.
    if (arg == "--bench-channels") {
        bench.ownChannels = true;
        return 1;
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr, "korva-radio-sim: %s needs a value\n", arg.c_str());
        return -1;
    }
    // Moves i past the value, so the loop in parseOptions resumes after it.
    const std::string text = argv[++i];
    auto bad = [&](const char* wants) {
        std::fprintf(stderr, "korva-radio-sim: %s: %s wants %s\n", text.c_str(), arg.c_str(),
                     wants);
        return -1;
    };
    // A decimal number of seconds from 0 to 86400: "12.5" is taken, "-1", "" and "2s" are refused.
    auto seconds = [&](double* out) {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end || value < 0 || value > 86400) return false;
        *out = value;
        return true;
    };
    int number = 0;
    if (arg == "--bench") {
        if (!parseInt(text.c_str(), &number) || number < 1 || number > 10000)
            return bad("a number of radios 1..10000");
        bench.radios = number;
    } else if (arg == "--bench-first") {
        if (!parseInt(text.c_str(), &number) || number < 1 || number > 1000000)
            return bad("a serial 1..1000000");
        bench.first = number;
    } else if (arg == "--bench-bands") {
        // Splits at commas and each piece must be a whole code 0..255. For "147,33" the pieces are
        // "147" (start 0, comma 3) and "33" (start 4, comma clamped to 6); start becomes 7 and the
        // loop ends. A trailing comma leaves an empty last piece, which parseInt refuses.
        size_t start = 0;
        while (start <= text.size()) {
            // find gives npos when no comma is left; min clamps it to the end so the last piece is
            // cut like the others.
            const size_t comma = std::min(text.find(',', start), text.size());
            if (!parseInt(text.substr(start, comma - start).c_str(), &number) || number < 0 ||
                number > 255)
                return bad("band codes 0..255 separated by commas, e.g. 147,33");
            bench.bands.push_back(number);
            start = comma + 1;
        }
    } else if (arg == "--present") {
        if (!seconds(&bench.presentSeconds)) return bad("seconds, e.g. 12.5");
    } else if (arg == "--gap") {
        if (!seconds(&bench.gapSeconds)) return bad("seconds, e.g. 2");
    } else if (arg == "--bench-other-kind") {
        if (!parseInt(text.c_str(), &number) || number < 1) return bad("a radio number from 1");
        bench.otherKind.push_back(number);
    } else {
        // --bench-restart and --bench-corrupt share the "K:" prefix; what follows the first colon
        // is parsed per option.
        const size_t colon = text.find(':');
        if (colon == std::string::npos || !parseInt(text.substr(0, colon).c_str(), &number) ||
            number < 1)
            return bad(arg == "--bench-restart" ? "K:SECONDS" : "K:ADDR[:MASK]");
        const std::string rest = text.substr(colon + 1);
        if (arg == "--bench-restart") {
            char* end = nullptr;
            const double value = std::strtod(rest.c_str(), &end);
            // A restart silence is capped at 3600 seconds, below the 86400 allowed for --present
            // and --gap.
            if (end == rest.c_str() || *end || value < 0 || value > 3600) return bad("K:SECONDS");
            bench.restart.emplace_back(number, value);
        } else {
            int address = 0;
            uint8_t mask = 1;
            if (!parseCorruption(rest, &address, &mask))
                return bad("K:ADDR[:MASK] with ADDR and MASK in hex");
            bench.corrupt.push_back({number, {address, mask}});
        }
    }
    return 1;
}
// ==== End of the bench options ===========================================================

std::optional<Options> parseOptions(int argc, char** argv) {
    // Options take effect in order: a repeated option overwrites the earlier one, except --corrupt
    // and the bench lists, which accumulate.
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the value and moves i past it; gives null, after a message,
        // when the option is the last argument.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "korva-radio-sim: %s needs a value\n", arg.c_str());
                return nullptr;
            }
            return argv[++i];
        };
        // Plain decimal, 0 or more; negative values are refused, so the -1 defaults that mean
        // "off" are kept only by leaving the option out.
        auto number = [&](int* out) {
            const char* text = value();
            if (!text) return false;
            if (parseInt(text, out) && *out >= 0) return true;
            std::fprintf(stderr, "korva-radio-sim: %s: not a number: %s\n", arg.c_str(), text);
            return false;
        };
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            // Help exits at once with status 0, before any later argument is checked.
            std::exit(0);
        } else if (arg == "--image") {
            const char* text = value();
            if (!text) return std::nullopt;
            options.imagePath = text;
        } else if (arg == "--sample") {
            options.sampleChannels = true;
        } else if (arg == "--vhf") {
            // The last of --vhf and --uhf wins; without either, model stays empty and
            // identification reads the memory's model byte when it answers, so a written image can
            // change it.
            options.model = image::kModelVhf;
        } else if (arg == "--uhf") {
            options.model = image::kModelUhf;
        } else if (arg == "--no-special") {
            options.special = false;
        } else if (arg == "--silent") {
            options.silent = true;
        } else if (arg == "--silent-after") {
            if (!number(&options.silentAfter)) return std::nullopt;
        } else if (arg == "--nak") {
            if (!number(&options.naks)) return std::nullopt;
        } else if (arg == "--drop-after") {
            if (!number(&options.dropAfter)) return std::nullopt;
        } else if (arg == "--hangup-after") {
            if (!number(&options.hangupAfter)) return std::nullopt;
        } else if (arg == "--exit-after") {
            if (!number(&options.exitAfter)) return std::nullopt;
        } else if (arg == "--restart-after-write") {
            if (!number(&options.restartAfterWrite)) return std::nullopt;
        } else if (arg == "--wrong-address") {
            const char* text = value();
            if (!text) return std::nullopt;
            const std::string argument = text;
            const size_t colon = argument.find(':');
            // The second colon is searched after the first; with none, times is npos and the
            // substring below runs to the end. "3:3F8" gives block 3, address 0x3F8, one session;
            // "3:3F8:2" gives two sessions.
            const size_t times = argument.find(':', colon == std::string::npos ? 0 : colon + 1);
            if (colon == std::string::npos ||
                !parseInt(argument.substr(0, colon).c_str(), &options.wrongBlock) ||
                !parseInt(argument.substr(colon + 1, times - colon - 1).c_str(),
                          &options.wrongAddress, 16) ||
                (times != std::string::npos &&
                 !parseInt(argument.substr(times + 1).c_str(), &options.wrongTimes)) ||
                options.wrongBlock < 1 || options.wrongAddress < 0 ||
                options.wrongAddress > 0xFFFF || options.wrongTimes < 1) {
                std::fprintf(stderr,
                             "korva-radio-sim: --wrong-address wants N:ADDR[:TIMES], e.g. 3:3F8\n");
                return std::nullopt;
            }
        } else if (arg == "--corrupt") {
            const char* text = value();
            if (!text) return std::nullopt;
            int address = 0;
            uint8_t mask = 1;
            if (!parseCorruption(text, &address, &mask)) {
                std::fprintf(stderr,
                             "korva-radio-sim: --corrupt wants ADDR[:MASK] in hex, ADDR up to "
                             "3FF and MASK 01..FF, e.g. 03A or 03A:80\n");
                return std::nullopt;
            }
            options.corrupt.emplace_back(address, mask);
        } else if (arg == "--paced") {
            options.paced = true;
        } else if (arg == "--dump") {
            const char* text = value();
            if (!text) return std::nullopt;
            options.dumpPath = text;
        } else if (arg == "--link") {
            const char* text = value();
            if (!text) return std::nullopt;
            options.linkPath = text;
        } else if (arg == "--verbose" || arg == "-v") {
            options.verbose = true;
        } else if (const int taken = parseBenchOption(options, arg, i, argc, argv)) {
            if (taken < 0) return std::nullopt;
        } else {
            std::fprintf(stderr, "korva-radio-sim: unknown option %s (see --help)\n", arg.c_str());
            return std::nullopt;
        }
    }
    return options;
}

// Four channels on 462.550, 462.575, 462.600 and 462.625 MHz, wide, high power.
void addSampleChannels(Memory& memory) {
    // Each frequency is four BCD bytes, lowest pair first: {0x00, 0x50, 0x25, 0x46} reads as 46 25
    // 50 00, that is 462.55000 MHz.
    const uint8_t lows[] = {0x50, 0x75, 0x00, 0x25};
    const uint8_t highs[] = {0x25, 0x25, 0x26, 0x26};
    for (int n = 0; n < 4; ++n) {
        uint8_t* record = memory.data() + image::channelOffset(n + 1);
        const uint8_t frequency[4] = {0x00, lows[n], highs[n], 0x46};
        std::copy(frequency, frequency + 4, record);
        // The record gets the same four bytes again at offset 4; bytes 8..11 become 0xFF and bytes
        // 12 and 13 take 0x08 and 0x01.
        std::copy(frequency, frequency + 4, record + 4);
        std::fill(record + 8, record + 12, 0xFF);
        record[12] = 0x08;
        record[13] = 0x01;
    }
}

bool loadMemory(const std::string& path, Memory& memory) {
    // Regular files only, without blocking, and never more than a megabyte: a FIFO or
    // /dev/zero given by mistake is refused at once.
    QByteArray read;
    QString reason;
    files::ReadFailure failure = files::ReadFailure::None;
    // At most 1 << 20 bytes; a larger file fails with OverLimit, and the message then adds the
    // sizes this loader expects.
    if (!files::readFileCarefully(QString::fromStdString(path), 1 << 20, files::OverLimit::Refuse,
                                  read, reason, failure)) {
        std::fprintf(stderr, "korva-radio-sim: %s: %s%s\n", path.c_str(), qPrintable(reason),
                     failure == files::ReadFailure::OverLimit
                         ? "; expected a data file (1057 bytes beginning with \"KORVA-77\"), a "
                           "start-up file (1041 bytes) or a bare memory (1024 bytes)"
                         : "");
        return false;
    }
    const std::vector<char> bytes(read.begin(), read.end());
    // A data file: 1057 bytes beginning with the signature. A start-up file: 1041 bytes, the
    // memory first. A bare memory: 1024 bytes. Anything else would load shifted or short.
    size_t offset = 0;
    // Only the first 8 bytes of kSignature are compared; the rest of the file's 16-byte head is
    // not checked.
    const bool signed_ = bytes.size() >= 8 && std::equal(kSignature, kSignature + 8, bytes.begin());
    if (bytes.size() == 1057 && signed_) {
        // 16 head bytes, 1024 of memory and 17 trailing bytes make 1057; dumpMemory writes the
        // same layout for .rdat names, so such a dump loads back.
        offset = 16;
    } else if (bytes.size() == 1041 || bytes.size() == 1024) {
        offset = 0;
    } else {
        std::fprintf(stderr,
                     "korva-radio-sim: %s: %zu bytes%s; expected a data file (1057 bytes "
                     "beginning with \"KORVA-77\"), a start-up file (1041 bytes) or a bare "
                     "memory (1024 bytes)\n",
                     path.c_str(), bytes.size(),
                     bytes.size() == 1057 ? " without the data-file signature" : "");
        return false;
    }
    // Each accepted layout holds at least offset + 1024 bytes, so the copy stays inside what was
    // read.
    std::copy(bytes.begin() + static_cast<long>(offset),
              bytes.begin() + static_cast<long>(offset + 1024), memory.begin());
    return true;
}

// Whole or not at all: the file a test compares is never a half-written one.
bool writeOut(const std::string& path, const QByteArray& bytes) {
    QString reason;
    if (files::writeWholeFile(QString::fromStdString(path), bytes, reason)) return true;
    std::fprintf(stderr, "korva-radio-sim: cannot write %s: %s\n", path.c_str(),
                 qPrintable(reason));
    return false;
}

bool dumpMemory(const std::string& path, const Memory& memory) {
    // "-" prints 64 lines of 16 bytes, each led by its address in hex: "000:", "010:" up to
    // "3F0:".
    if (path == "-") {
        for (int row = 0; row < 1024; row += 16) {
            std::printf("%03X:", row);
            for (int j = 0; j < 16; ++j) std::printf(" %02X", memory[size_t(row + j)]);
            std::printf("\n");
        }
        std::fflush(stdout);
        return true;
    }
    // A name ending exactly in ".rdat" (case matters) gets the 16-byte signature before and 17
    // bytes of 0xFF after the memory, 1057 in all, which loadMemory reads back as a data file.
    const bool dataFile = path.size() >= 5 && path.compare(path.size() - 5, 5, ".rdat") == 0;
    QByteArray bytes;
    if (dataFile) bytes.append(kSignature, 16);
    bytes.append(reinterpret_cast<const char*>(memory.data()), 1024);
    if (dataFile) bytes.append(17, '\xFF');
    return writeOut(path, bytes);
}

// The radio's side of the protocol, byte by byte.
class Radio {
public:
    // Options and memory are held by reference: both must outlive the Radio, and blocks the
    // programmer writes land directly in the caller's memory, which is what --dump later writes.
    Radio(const Options& options, Memory& memory) : options_(options), memory_(memory) {
        naksLeft_ = options.naks;
    }

    // Takes one byte from the programmer; appends any answer to `reply`.
    void receive(uint8_t byte, std::vector<uint8_t>& reply) {
        // Once the --silent-after count of ended transfers is reached, every later byte is
        // dropped, entry frames included, for the rest of the run.
        if (options_.silentAfter >= 0 && transfers_ >= options_.silentAfter) return;
        if (Clock::now() < silentUntil_) return;  // restarting: deaf and dumb
        // Entry is only looked for between block frames, so data bytes inside a write frame cannot
        // start an entry; the window keeps the last kEntrySize bytes and, when they match kEntry,
        // entry() answers whatever the mode.
        if (frame_.empty()) {
            recent_.push_back(static_cast<char>(byte));
            if (recent_.size() > kEntrySize) recent_.erase(recent_.begin());
            if (recent_ == std::string(kEntry, kEntrySize)) {
                recent_.clear();
                entry(reply);
                return;
            }
        }
        // Bytes that completed no entry frame go to the mode; in Idle they are ignored, so the
        // first bytes of an entry frame do nothing on their own.
        switch (mode_) {
            case Mode::Idle:
                break;
            case Mode::Entered:
                if (byte == kIdentify) {
                    log("<- 0x02, -> identification");
                    if (!options_.silent) {
                        // The model byte comes from the memory at the time of asking unless --vhf
                        // or --uhf fixed it; the band code always comes from the memory.
                        const uint8_t model = options_.model.value_or(memory_[image::kModelByte]);
                        const uint8_t id[8] = {
                            0x50, model,
                            0x32, static_cast<uint8_t>(options_.special ? '1' : '0'),
                            0x37, memory_[image::kBandCode],
                            0xF8, 0xFF};
                        // Under --silent nothing is sent, yet the mode still advances so the state
                        // keeps following the programmer's frames.
                        send(reply, id, 8);
                    }
                    mode_ = Mode::Identified;
                }
                break;
            case Mode::Identified:
                // ACK after identification opens programming mode and resets the block count,
                // which is why block frame numbers in the options count from 1 in each session;
                // any byte other than ACK or 'E' leaves the mode as it is.
                if (byte == kAck) {
                    log("<- ACK: programming mode");
                    sendAck(reply);
                    mode_ = Mode::Programming;
                    blocks_ = 0;
                } else if (byte == kEnd) {
                    log("<- E: refused");
                    mode_ = Mode::Idle;
                }
                break;
            case Mode::Programming:
                programming(byte, reply);
                break;
        }
    }

    bool hangupRequested() const { return hangup_; }
    int transfersEnded() const { return transfers_; }
    int writeFrames() const { return writes_; }

private:
    enum class Mode { Idle, Entered, Identified, Programming };

    void entry(std::vector<uint8_t>& reply) {
        frame_.clear();
        if (options_.silent) {
            log("<- entry frame (silent)");
            return;
        }
        // Each NAK uses up one --nak refusal and leaves the radio Idle, so the programmer must
        // send the whole entry frame again.
        if (naksLeft_ > 0) {
            --naksLeft_;
            log("<- entry frame, -> NAK");
            reply.push_back(kNak);
            mode_ = Mode::Idle;
            return;
        }
        log("<- entry frame, -> ACK");
        sendAck(reply);
        mode_ = Mode::Entered;
    }

    // Between frames a lone ACK is answered with ACK, 'E' ends the session, 'R' or 'W' opens a
    // frame and any other byte is dropped.
    void programming(uint8_t byte, std::vector<uint8_t>& reply) {
        if (frame_.empty()) {
            if (byte == kAck) {
                sendAck(reply);
                return;
            }
            if (byte == kEnd) {
                // transfers_ counts only sessions ended with 'E' in programming mode;
                // --silent-after and --exit-after compare against it.
                ++transfers_;
                log("<- E: end of programming");
                mode_ = Mode::Idle;
                // Only a session that wrote a block starts the --restart-after-write silence;
                // recent_ is cleared so entry bytes seen before the silence cannot complete an
                // entry after it.
                if (wrote_ && options_.restartAfterWrite > 0) {
                    log("restarting for %d s", options_.restartAfterWrite);
                    silentUntil_ = Clock::now() + std::chrono::seconds(options_.restartAfterWrite);
                    recent_.clear();
                }
                wrote_ = false;
                return;
            }
            if (byte != kRead && byte != kWrite) return;  // noise
        }
        frame_.push_back(byte);
        // A read frame is 4 bytes and a write frame 20: the letter, the address high and low, one
        // more byte, and for a write 16 data bytes.
        const size_t size = frame_[0] == kRead ? 4 : 20;
        if (frame_.size() < size) return;
        const std::vector<uint8_t> frame = std::move(frame_);
        frame_.clear();
        // The address is big-endian: bytes 0x03 and 0xF8 give 0x3F8, which is 1016.
        const int address = frame[1] * 256 + frame[2];
        const int block = ++blocks_;
        // The hangup comes before a write is stored, so the data of block frame N + 1 never
        // reaches the memory; it happens once, and main closes the line when it sees
        // hangupRequested.
        if (options_.hangupAfter >= 0 && block == options_.hangupAfter + 1 && !hangupDone_) {
            hangupDone_ = true;
            hangup_ = true;
            log("block frame %d: hanging up", block);
            return;
        }
        if (frame[0] == kWrite) {
            wrote_ = true;
            ++writes_;
            // Bytes past the 1024-byte memory are dropped: a write at 0x3F8 stores 8 bytes
            // (1016..1023) and loses the other 8.
            for (int j = 0; j < 16; ++j)
                if (address + j < 1024)
                    memory_[static_cast<size_t>(address + j)] = stored(address + j, frame[4 + j]);
        }
        // The drop is checked after a write is stored, so an unanswered write frame has still
        // changed the memory; only its ACK is missing.
        if (options_.dropAfter >= 0 && block == options_.dropAfter + 1 && !dropDone_) {
            dropDone_ = true;
            log("<- %c 0x%03X (block frame %d): no reply", frame[0], address, block);
            return;
        }
        if (frame[0] == kWrite) {
            log("<- W 0x%03X, -> ACK", address);
            sendAck(reply);
            return;
        }
        int carried = address;
        // wrongDone_ is never reset on entry, so block frame N carries the wrong address in the
        // first T sessions and the true one after; only read frames reach here, since writes
        // returned above.
        if (block == options_.wrongBlock && wrongDone_ < options_.wrongTimes) {
            ++wrongDone_;
            carried = options_.wrongAddress;
        }
        log("<- R 0x%03X, -> W 0x%03X", address, carried);
        uint8_t data[20] = {kWrite, static_cast<uint8_t>(carried >> 8),
                            static_cast<uint8_t>(carried & 0xFF), 0x10};
        // The data always comes from the true address; only the address in the answer is replaced.
        // Addresses past 1023 read as 0xFF.
        for (int j = 0; j < 16; ++j)
            data[4 + j] = address + j < 1024 ? memory_[static_cast<size_t>(address + j)] : 0xFF;
        send(reply, data, 20);
    }

    // What the memory keeps of a byte written to address: the byte, or the byte with the
    // bits of a --corrupt mask flipped.
    uint8_t stored(int address, uint8_t byte) const {
        // Every --corrupt entry for the address applies in turn, so masks on one address combine
        // by XOR: 0x01 and 0x03 together flip only 0x02.
        for (const auto& [at, mask] : options_.corrupt)
            if (at == address) byte ^= mask;
        return byte;
    }

    void sendAck(std::vector<uint8_t>& reply) {
        // Under --silent the ACK is dropped here; send() below has no such check, so
        // identification tests --silent itself.
        if (!options_.silent) reply.push_back(kAck);
    }
    void send(std::vector<uint8_t>& reply, const uint8_t* bytes, size_t size) {
        reply.insert(reply.end(), bytes, bytes + size);
    }

    template <typename... Args>
    void log(const char* format, Args... args) {
        if (!options_.verbose) return;
        std::fprintf(stderr, "korva-radio-sim: %.3f ", secondsSinceStart());
        // Messages without arguments are written as they are rather than used as a format.
        if constexpr (sizeof...(Args) == 0)
            std::fputs(format, stderr);
        else
            std::fprintf(stderr, format, args...);
        std::fputc('\n', stderr);
    }

    const Options& options_;
    Memory& memory_;
    Mode mode_ = Mode::Idle;
    // The last bytes seen between block frames, at most kEntrySize of them.
    std::string recent_;
    // The block frame received so far; non-empty only in programming mode, between a frame's first
    // and last byte.
    std::vector<uint8_t> frame_;
    int naksLeft_ = 0;
    // Block frames since the last ACK into programming mode; the --drop-after, --hangup-after and
    // --wrong-address numbers are compared with it.
    int blocks_ = 0;
    int transfers_ = 0;
    bool dropDone_ = false;
    // Wrong-address answers given so far, over every session.
    int wrongDone_ = 0;
    bool hangupDone_ = false;
    bool hangup_ = false;
    bool wrote_ = false;               // this programming session wrote blocks
    Clock::time_point silentUntil_{};  // answers nothing before then
    int writes_ = 0;                   // write frames taken, over every session
};

// ==== Bench of radios (--bench): the sequence ============================================
class Bench {
public:
    // Each radio starts as a copy of base with its own copy of the options, whose bench pointer is
    // cleared; when no radios are asked for, nothing is built and active() stays false.
    Bench(const Options& options, const Memory& base) {
        if (!options.bench || options.bench->radios < 1) return;
        const BenchOptions& bench = *options.bench;
        present_ = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(bench.presentSeconds));
        gap_ = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(bench.gapSeconds));
        for (int k = 1; k <= bench.radios; ++k) {
            Options own = options;
            own.bench = nullptr;
            Memory memory = base;
            const int serialNumber = bench.first + k - 1;
            // The serial alone seeds a linear congruential generator whose top byte fills each of
            // 0x300..0x3FF, so one serial always gives the same 256 bytes and different serials
            // give different ones; --bench-first thus chooses which radios appear.
            uint32_t seed = 0x9E3779B9u * static_cast<uint32_t>(serialNumber);
            for (int a = 0x300; a < 0x400; ++a) {
                seed = seed * 1664525u + 1013904223u;
                memory[size_t(a)] = static_cast<uint8_t>(seed >> 24);
            }
            char mark[16];
            // "RADIO" and three digits of the serial modulo 1000: serial 42 gives "RADIO042"; only
            // these 8 characters are copied, so serials 1 and 1001 carry the same mark.
            std::snprintf(mark, sizeof mark, "RADIO%03d", serialNumber % 1000);
            std::copy(mark, mark + 8, memory.begin() + 0x2F8);
            bool vhf = memory[image::kModelByte] == image::kModelVhf;
            int code = memory[image::kBandCode];
            if (!bench.bands.empty()) {
                // Codes are cycled by radio number: with "147,33", radios 1, 3 and 5 take 147 and
                // radios 2, 4 and 6 take 33.
                code = bench.bands[size_t(k - 1) % bench.bands.size()];
                // A listed code makes the radio VHF only when findBand knows it as a VHF band and
                // not as the other kind; otherwise the radio is of the other kind.
                vhf = !findBand(false, uint8_t(code)) && findBand(true, uint8_t(code));
            }
            if (std::find(bench.otherKind.begin(), bench.otherKind.end(), k) !=
                bench.otherKind.end()) {
                // A radio named by --bench-other-kind switches kind and takes a fixed code of the
                // new kind, replacing any code from the list.
                code = vhf ? 147 : 1;
                vhf = !vhf;
            }
            // The model record is built from the chosen kind and code and written into this
            // radio's memory; model is reset so identification reads that memory rather than a
            // --vhf or --uhf choice.
            const auto record = modelRecord(vhf, uint8_t(code));
            std::copy(record.begin(), record.end(), memory.begin() + image::kModelRecord);
            own.model.reset();
            if (bench.ownChannels) {
                const std::optional<Band> band = findBand(vhf, uint8_t(code));
                // Frequencies count in 10 Hz: radio k gets the band's lower edge plus k times 12.5
                // kHz, or 400 MHz when the code has no band. 400 MHz and k = 2 give 40002500,
                // stored lowest pair first as {0x00, 0x25, 0x00, 0x40}.
                const long steps = (band ? band->lowerMHz : 400) * 100000L + k * 1250L;
                uint8_t bcd[4];
                long rest = steps;
                for (uint8_t& b : bcd) {
                    b = static_cast<uint8_t>((rest % 10) | ((rest / 10 % 10) << 4));
                    rest /= 100;
                }
                uint8_t* channel = memory.data() + image::channelOffset(1);
                std::copy(bcd, bcd + 4, channel);
                std::copy(bcd, bcd + 4, channel + 4);
                std::fill(channel + 8, channel + 12, 0xFF);
                channel[12] = 0x08;
                channel[13] = 0x01;
            }
            // The global --corrupt entries are dropped; only --bench-corrupt entries naming this
            // radio apply to it.
            own.corrupt.clear();
            for (const auto& [radio, change] : bench.corrupt)
                if (radio == k) own.corrupt.push_back(change);
            double restart = 0;
            // When a radio is named more than once, the last --bench-restart value wins.
            for (const auto& [radio, seconds] : bench.restart)
                if (radio == k) restart = seconds;
            options_.push_back(own);
            memories_.push_back(memory);
            restarts_.push_back(std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(restart)));
        }
        // Radios are made once every option set and memory is in place; appending to a deque never
        // moves its elements, so the references each Radio keeps stay valid.
        for (size_t k = 0; k < options_.size(); ++k) radios_.emplace_back(options_[k], memories_[k]);
        verbose_ = options.verbose;
    }

    bool active() const { return !radios_.empty(); }

    // A byte from the programmer at `now`: the radio present hears it, unless the port is in
    // a swap gap, after the last radio, or the radio is restarting.
    void receive(uint8_t byte, Clock::time_point now, std::vector<uint8_t>& reply) {
        // No byte is heard after the last radio, during a swap gap or while the present radio
        // restarts.
        if (current_ >= radios_.size() || now < silentUntil_) return;
        // The present time runs from the first byte the radio hears, so a radio waits without
        // limit until the programmer speaks.
        if (!firstFrame_) {
            firstFrame_ = now;
            if (verbose_)
                std::fprintf(stderr, "korva-radio-sim: %.3f radio %zu present\n",
                             secondsSinceStart(), current_ + 1);
        }
        Radio& radio = radios_[current_];
        const int ended = radio.transfersEnded();
        radio.receive(byte, reply);
        // A restart needs a transfer that ended on this byte and write frames taken since the
        // previous end, whose count writesAtEnd_ holds: a first session of reads ends with 0
        // writes against 0, no restart; a later session that wrote 5 blocks ends with 5 against 0,
        // restart.
        if (radio.transfersEnded() != ended && writesAtEnd_ != radio.writeFrames() &&
            restarts_[current_] > Clock::duration::zero()) {
            silentUntil_ = now + restarts_[current_];
            if (verbose_)
                std::fprintf(stderr, "korva-radio-sim: %.3f radio %zu restarts\n",
                             secondsSinceStart(), current_ + 1);
        }
        if (radio.transfersEnded() != ended) writesAtEnd_ = radio.writeFrames();
    }

    // Moves on along the sequence. True when the radio present has just been taken away
    // (answers still queued for it are dropped).
    bool tick(Clock::time_point now) {
        if (current_ >= radios_.size() || !firstFrame_) return false;
        // Once the present time has passed, the radio is taken away once: tick returns true so
        // main drops the answers still queued, and the gap begins.
        if (!gone_ && now >= *firstFrame_ + present_) {
            gone_ = true;
            silentUntil_ = now + gap_;
            if (verbose_)
                std::fprintf(stderr, "korva-radio-sim: %.3f radio %zu taken away\n",
                             secondsSinceStart(), current_ + 1);
            return true;
        }
        // After the gap the next radio takes the port; its present time waits for its own first
        // frame and its write count starts again from 0.
        if (gone_ && now >= silentUntil_) {
            ++current_;
            gone_ = false;
            firstFrame_.reset();
            writesAtEnd_ = 0;
        }
        return false;
    }

    // Lets main's wait end when the present time or the gap ends instead of up to a second later;
    // before the first frame there is no deadline.
    Clock::time_point nextEvent(Clock::time_point fallback) const {
        if (current_ >= radios_.size() || !firstFrame_) return fallback;
        return std::min(fallback, gone_ ? silentUntil_ : *firstFrame_ + present_);
    }

    // In a file the memories follow one another with no header, 1024 bytes each, so radio k's
    // memory starts at (k - 1) * 1024.
    bool dump(const std::string& path) const {
        if (path == "-") {
            for (size_t k = 0; k < memories_.size(); ++k) {
                std::printf("radio %zu\n", k + 1);
                std::fflush(stdout);
                dumpMemory(path, memories_[k]);
            }
            return true;
        }
        QByteArray bytes;
        for (const Memory& memory : memories_)
            bytes.append(reinterpret_cast<const char*>(memory.data()), 1024);
        return writeOut(path, bytes);
    }

private:
    // Per radio, by index: its options, its memory and its restart silence; radios_[k] works on
    // options_[k] and memories_[k].
    std::deque<Options> options_;
    std::deque<Memory> memories_;
    std::deque<Radio> radios_;
    std::vector<Clock::duration> restarts_;
    Clock::duration present_{};
    Clock::duration gap_{};
    // Index of the radio present; equals the number of radios once the last has gone.
    size_t current_ = 0;
    std::optional<Clock::time_point> firstFrame_;
    // True during the swap gap, after the present time ran out.
    bool gone_ = false;
    // End of the swap gap or of a restart silence; bytes before it are not heard.
    Clock::time_point silentUntil_{};
    int writesAtEnd_ = 0;
    bool verbose_ = false;
};
// ==== End of the bench ===================================================================

volatile sig_atomic_t stopRequested = 0;
// The handler only sets the flag; main checks it on every pass of its loop.
void onSignal(int) { stopRequested = 1; }

// A byte and the time it is fully on the line: when it may be handled (incoming) or written
// (outgoing).
struct Timed {
    Clock::time_point at;
    uint8_t byte;
};

}  // namespace

int main(int argc, char** argv) {
    // A simulator whose test, benchmark or demo died ends with it instead of lingering.
    const pid_t parent = getppid();
    // The kernel sends SIGTERM when the parent dies; if the parent already died before this call,
    // getppid no longer matches the value read first and the simulator leaves at once.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) return 0;

    secondsSinceStart();  // the log's clock starts now
    globalState().EnglishMode = true;  // the reasons of the file checks
    const std::optional<Options> parsed = parseOptions(argc, argv);
    if (!parsed) return 2;
    const Options& options = *parsed;

    // A loaded file replaces all 1024 bytes of the default image, and --sample then overwrites
    // channels 1 to 4 of either.
    Memory memory = defaultImage();
    if (!options.imagePath.empty() && !loadMemory(options.imagePath, memory)) return 2;
    if (options.sampleChannels) addSampleChannels(memory);

    // grantpt and unlockpt must succeed before the device can be opened; O_NOCTTY keeps it from
    // becoming this process's controlling terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::fprintf(stderr, "korva-radio-sim: no pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    const std::string device = ptsname(master);
    // The simulator keeps the device open itself, so the line stays up between the
    // programmer's opens, and makes it raw before anyone else opens it.
    const int slave = open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        std::fprintf(stderr, "korva-radio-sim: %s: %s\n", device.c_str(), std::strerror(errno));
        return 1;
    }
    // Raw at 9600 baud: no echo, no line editing and no byte translation, so protocol bytes pass
    // unchanged.
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    tcsetattr(slave, TCSANOW, &raw);
    // Non-blocking, so a read or write that cannot proceed returns at once and the loop tries
    // again on a later pass.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    if (!options.linkPath.empty()) {
        // Whatever exists at the link path is removed first so the new link replaces it; a failed
        // link is reported, but the simulator still runs.
        unlink(options.linkPath.c_str());
        if (symlink(device.c_str(), options.linkPath.c_str()) != 0)
            std::fprintf(stderr, "korva-radio-sim: %s: %s\n", options.linkPath.c_str(),
                         std::strerror(errno));
    }

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // A write that fails then returns an error instead of ending the process.
    signal(SIGPIPE, SIG_IGN);
    sigset_t blocked, waiting;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGHUP);
    // The three signals stay blocked except inside ppoll, which waits with the earlier mask kept
    // in waiting: a signal arriving between the stopRequested check and the wait is not lost but
    // ends the wait with EINTR, and the loop then sees the flag.
    sigprocmask(SIG_BLOCK, &blocked, &waiting);

    // The device path is the first line of standard output and is flushed at once, for a script
    // that reads it before opening the port.
    std::printf("%s\n", device.c_str());
    std::fflush(stdout);
    std::fprintf(
        stderr, "korva-radio-sim: radio on %s (%s%s)\n", device.c_str(),
        options.model.value_or(memory[image::kModelByte]) == image::kModelVhf ? "VHF" : "UHF",
        options.paced ? ", 9600-baud pacing" : "");

    // Wake up on time for each paced byte rather than within the default 50 us of slack.
    if (options.paced) prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

    // Both are made; with an active bench, bytes go to the bench's radios, this Radio hears
    // nothing and this memory keeps its loaded contents, since Bench works on copies.
    Radio radio(options, memory);
    Bench bench(options, memory);
    std::deque<Timed> incoming;  // bytes from the programmer, due when fully on the line
    std::deque<Timed> outgoing;  // answers, due when fully on the line
    // When the line in each direction is next free; used only when paced.
    Clock::time_point rxLineFree = Clock::now();
    Clock::time_point txLineFree = Clock::now();
    int status = 0;

    while (!stopRequested) {
        Clock::time_point now = Clock::now();
        // Deliver the programmer's bytes that have arrived by now.
        std::vector<uint8_t> reply;
        // A paced answer starts when the byte that asked for it was fully received, not when
        // this process woke up to look: the radio answers at once.
        Clock::time_point heardAt = now;
        // Bytes are handed over in arrival order, only those due by now; heardAt ends as the due
        // time of the last one handed over.
        while (!incoming.empty() && incoming.front().at <= now) {
            heardAt = incoming.front().at;
            if (bench.active())
                bench.receive(incoming.front().byte, incoming.front().at, reply);
            else
                radio.receive(incoming.front().byte, reply);
            incoming.pop_front();
            // On a hangup the rest of the queued bytes are left unheard, and the loop ends below
            // without sending anything more.
            if (radio.hangupRequested()) break;
        }
        if (radio.hangupRequested()) {
            std::fprintf(stderr, "korva-radio-sim: line closed (pulled cable)\n");
            break;
        }
        // A radio taken away loses both the answer it just made and those still queued for it.
        if (bench.active() && bench.tick(now)) {
            reply.clear();
            outgoing.clear();
        }
        for (const uint8_t byte : reply) {
            if (options.paced) {
                // Answers queue one byte time apart from the moment the asking byte arrived: a
                // 20-byte data block asked at t is fully sent at about t + 20.8 ms.
                txLineFree = std::max(heardAt, txLineFree) + kByteTime;
                outgoing.push_back({txLineFree, byte});
            } else {
                outgoing.push_back({now, byte});
            }
        }
        // Send the answers whose time has come.
        std::vector<uint8_t> due;
        // outgoing is in time order, so the first byte not yet due ends the scan.
        for (const Timed& item : outgoing) {
            if (item.at > now) break;
            due.push_back(item.byte);
        }
        if (!due.empty()) {
            // Only the bytes actually written are removed; when the write fails, for example for
            // lack of room on the non-blocking master, they all stay for the next pass.
            const ssize_t written = ::write(master, due.data(), due.size());
            if (written > 0) outgoing.erase(outgoing.begin(), outgoing.begin() + written);
        }
        // Waits for outgoing to empty so the last answers reach the line before exit; the count is
        // taken from the single Radio.
        if (options.exitAfter > 0 && radio.transfersEnded() >= options.exitAfter &&
            outgoing.empty())
            break;

        // Sleep until the next byte is due or the programmer writes.
        Clock::time_point next = now + std::chrono::seconds(1);
        if (!incoming.empty()) next = std::min(next, incoming.front().at);
        if (!outgoing.empty()) next = std::min(next, outgoing.front().at);
        if (bench.active()) next = bench.nextEvent(next);
        // A deadline already past gives a zero timeout, so ppoll only checks for input.
        const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::max(next - Clock::now(), Clock::duration::zero()));
        timespec timeout{static_cast<time_t>(wait.count() / 1'000'000'000),
                         static_cast<long>(wait.count() % 1'000'000'000)};
        pollfd fd{master, POLLIN, 0};
        // Without input, ppoll returns by the next due byte, the next bench event or one second at
        // most.
        const int ready = ppoll(&fd, 1, &timeout, &waiting);
        if (ready < 0) {
            if (errno == EINTR) continue;
            std::fprintf(stderr, "korva-radio-sim: poll: %s\n", std::strerror(errno));
            status = 1;
            break;
        }
        if (ready > 0 && (fd.revents & POLLIN)) {
            uint8_t buffer[256];
            // got may be 0 or negative, in which case nothing is queued.
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            now = Clock::now();
            for (ssize_t i = 0; i < got; ++i) {
                if (options.paced) {
                    // A burst read at once is spread as the line would deliver it: four bytes read
                    // at t are due at about t + 1.04, 2.08, 3.13 and 4.17 ms.
                    rxLineFree = std::max(now, rxLineFree) + kByteTime;
                    incoming.push_back({rxLineFree, buffer[i]});
                } else {
                    incoming.push_back({now, buffer[i]});
                }
            }
        }
    }

    // Closing both ends removes the device, so the programmer sees the line go; the link, if any,
    // is removed after.
    close(slave);
    close(master);
    if (!options.linkPath.empty()) unlink(options.linkPath.c_str());
    // The dump comes after the line is closed: every radio's memory with a bench, otherwise the
    // single memory; a failed dump makes the exit status 1.
    if (!options.dumpPath.empty() &&
        !(bench.active() ? bench.dump(options.dumpPath) : dumpMemory(options.dumpPath, memory)))
        status = 1;
    return status;
}
