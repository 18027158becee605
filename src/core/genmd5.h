#pragma once
// The picture digest the manager stores and compares pictures by.
//
// It is MD5 except for one detail of how the message is packed into 32-bit
// words: every byte is widened as a signed 8-bit value before it is shifted
// into its word, so a byte of 0x80 or more also sets every bit of its word
// above itself. For bytes below 0x80 the result equals MD5; for pictures it
// does not, and the manager only accepts this form. Keep it bit-exact.
//
// Reentrant (all state lives in the call) and streaming: the message is
// walked block by block, never copied.

#include <QByteArray>
#include <QString>

#include <string>

// 32 lower-case hex characters.
std::string genMD5(const std::string& source);
std::string genMD5(const QByteArray& source);

// Standard MD5 of the data, in the same text form.
std::string GenMD5(const QByteArray& data);
