#pragma once
// Thin owners and calls around PCRE2 for the framework's fixed text patterns.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

namespace Tavo::TextPattern {

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
using Code = std::unique_ptr<pcre2_code, CodeDeleter>;
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataDeleter>;

// The patterns are literals of ours, so one that does not compile is a logic error (with
// PCRE2's reason in the message).
Code Compile(const char* pattern, uint32_t options);

// Match data sized for code; throws std::bad_alloc when there is no memory for it.
MatchData MatchDataFor(const pcre2_code* code);

// Whether code matches anywhere in subject.
bool Matches(const pcre2_code* code, std::string_view subject);

// Every match of code in subject replaced by replacement ($1 names a group). Throws
// std::invalid_argument when the subject cannot be matched (invalid UTF-8 for a UTF pattern).
std::string ReplaceAll(const pcre2_code* code, std::string_view subject, std::string_view replacement);

}  // namespace Tavo::TextPattern
