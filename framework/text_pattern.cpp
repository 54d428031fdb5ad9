/*
 * Wraps PCRE2 compiling, matching and replacing so that callers get owning handles, booleans,
 * strings and exceptions instead of status codes. A compiled pattern is passed to the other calls
 * as a raw pointer that they only borrow, so its owner must outlive each call.
 */
#include "framework/text_pattern.h"

#include <new>
#include <stdexcept>

namespace Tavo::TextPattern {

namespace {
std::string ErrorText(int error) {
    PCRE2_UCHAR message[256];
    if (pcre2_get_error_message(error, message, sizeof message) < 0) return "PCRE2 error " + std::to_string(error);
    return reinterpret_cast<const char*>(message);
}
}  // namespace

Code Compile(const char* pattern, uint32_t options) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, options, &error, &offset, nullptr);
    if (!code) throw std::logic_error(std::string("bad pattern ") + pattern + ": " + ErrorText(error));
    return Code(code);
}

MatchData MatchDataFor(const pcre2_code* code) {
    MatchData match(pcre2_match_data_create_from_pattern(code, nullptr));
    if (!match) throw std::bad_alloc();
    return match;
}

bool Matches(const pcre2_code* code, std::string_view subject) {
    const MatchData match = MatchDataFor(code);
    // Any negative result gives false, so a matching error looks the same as no match.
    return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, match.get(),
                       nullptr) >= 0;
}

std::string ReplaceAll(const pcre2_code* code, std::string_view subject, std::string_view replacement) {
    // The spare bytes leave room for the terminating zero and a little growth. A 100-byte subject
    // starts with 116 bytes; if the result needs 150, PCRE2 reports 151, the second pass fits, and
    // the resize trims to 150.
    std::string out(subject.size() + 16, '\0');
    for (;;) {
        PCRE2_SIZE length = out.size();
        const int rc = pcre2_substitute(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
                                        PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, nullptr, nullptr,
                                        reinterpret_cast<PCRE2_SPTR>(replacement.data()), replacement.size(),
                                        reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
        if (rc >= 0) {
            out.resize(length);
            return out;
        }
        // OVERFLOW_LENGTH reports the length needed (with room for the terminating zero).
        if (rc == PCRE2_ERROR_NOMEMORY && length > out.size()) {
            out.assign(length, '\0');
            continue;
        }
        // Also reached if a reported length would not enlarge the buffer, which keeps the loop
        // from retrying forever.
        throw std::invalid_argument("text could not be matched: " + ErrorText(rc));
    }
}

}  // namespace Tavo::TextPattern
