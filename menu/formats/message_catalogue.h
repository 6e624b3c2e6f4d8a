// The numbered messages of "data\txtchump.dat" (Portuguese) and
// "data\txtchump.dt2" (English): four text values per message.
#pragma once
#include <cstdint>
#include <string>

namespace menu {

struct MessageRecord {
    std::string portrait;  // base name of a "gif\" ... ".ros" portrait, empty for none
    std::string line1, line2, line3;
};

// A message whose first line begins with "_" goes on with the next number.
bool ChainsToNext(const MessageRecord& record);

// Message `number` (from 1) of the catalogue of the current language; stops
// the program when the catalogue is missing or ends before that message.
MessageRecord ReadMessageRecord(int16_t number);

}  // namespace menu
