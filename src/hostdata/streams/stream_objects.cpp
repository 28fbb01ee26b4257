// Stream objects: host streams that scripts read and write as hexadecimal text, and script objects
// that serve the host as streams.
#include "hostdata/streams/stream_objects.h"

#include <algorithm>
#include <string>

#include "foundation/host_error.h"
#include "hostdata/streams/stream_files.h"
#include "runtime/context.h"
#include "runtime/members.h"
#include "runtime/object.h"
#include "runtime/safe_calls.h"
#include "runtime/typed_values.h"
#include "runtime/value.h"
#include "tezra/host/utility.h"
#include "tezra/numbers.h"
#include "tezra/owned.h"

namespace {

// Hexadecimal text: two lower-case digits a byte, high half first. Reading skips what is not a
// digit, and drops a lone digit at the end.
std::string ToHex(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  // Unsigned, so that a byte from 0x80 up does not give a negative index. The byte 0xA7 becomes
  // "a7".
  for (unsigned char byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

// Gives 0 to 15, or -1 for anything else; 'C' gives 67 - 65 + 10 = 12.
int DigitOf(char32_t character) {
  if (character >= '0' && character <= '9') return int(character - '0');
  if (character >= 'a' && character <= 'f') return int(character - 'a' + 10);
  if (character >= 'A' && character <= 'F') return int(character - 'A' + 10);
  return -1;
}

// At most `limit` bytes.
template <class Units>
std::string FromHex(const Units& text, size_t limit = SIZE_MAX) {
  std::string bytes;
  // The high half waiting for its partner, or -1 when the next digit starts a new byte. In "4a 6"
  // the 4 waits, the a completes 0x4A, the space is passed over, and the 6 is still waiting when
  // the text ends, so one byte results.
  int high = -1;
  for (auto unit : text) {
    if (bytes.size() >= limit) break;
    const int digit = DigitOf(static_cast<std::make_unsigned_t<decltype(unit)>>(unit));
    if (digit < 0) continue;
    if (high < 0) {
      high = digit;
    } else {
      bytes += static_cast<char>(high << 4 | digit);
      high = -1;
    }
  }
  return bytes;
}

// Reads what the stream gives, up to the count. A stream that fails gives nothing.
std::string Read(Call& call) {
  int32_t count = kChunkSize;
  call.Parse(Optional("nBytes", count));
  const QSStm stream = StreamOf(call.self());
  if (count < 1 || !stream) return {};
  std::string bytes;
  const QSErrorCode error = CatchHostError([&] {
    char buffer[kChunkSize];
    while (bytes.size() < size_t(count)) {
      // For 5000 bytes the rounds ask for 4096 and then 904.
      const size_t wanted = std::min(sizeof buffer, size_t(count) - bytes.size());
      const size_t got = HostUtility_ReadStream(buffer, 1, wanted, stream);
      bytes.append(buffer, got);
      // A short read is taken as the end of the stream; this also stops the loop when nothing
      // comes.
      if (got < wanted) break;
    }
  });
  return error == kNoError ? ToHex(bytes) : std::string();
}

int32_t Write(Call& call) {
  std::string hex;
  call.Parse(Required("cHex", hex));
  const QSStm stream = StreamOf(call.self());
  const std::string bytes = FromHex(hex);
  // Without a stream, as after `getCosObj`, nothing is written and no error is raised.
  if (!stream) return 0;
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t written =
        HostUtility_WriteStream(bytes.data() + done, 1, bytes.size() - done, stream);
    // A stream that takes nothing would keep the loop running for ever.
    if (written < 1) throw ScriptError::General();
    done += written;
  }
  // Counts bytes, not digits: "48656c" gives 3.
  return int32_t(done);
}

// Closes the file that the object holds, and removes it when the object made it.
void CloseFileOf(TZObject object) {
  const QSFile file = FileOf(object);
  if (!file) return;
  // Cleared first, so that no later call finds a file that is closed or being closed.
  TZObjectSetPrivateData(object, kStreamFileKey, nullptr);
  const FileName name = NameOf(file);
  HostUtility_CloseFile(file);
  // Both branches release the path, because NameOf acquired it.
  if (GetPrivateNumber(object, kStreamFileDeleteKey)) {
    RemoveAndRelease(name);
  } else {
    HostUtility_ReleasePath(name.fileSys, name.path);
  }
}

QSBool StreamDestructProc(TZObject object, const char*, TZObject, TZVal) {
  // The stream goes before the file that it may lie over. Each closing drops its errors by itself,
  // so a stream that fails to close does not keep the file from being closed and removed.
  if (const QSStm stream = StreamOf(object)) {
    TZObjectSetPrivateData(object, kStreamKey, nullptr);
    IgnoreErrors([&] { HostUtility_CloseStream(stream); });
  }
  IgnoreErrors([&] { CloseFileOf(object); });
  return true;
}

constexpr Member kStreamMembers[] = {
    Method<Read>("read"),
    Method<Write>("write"),
};

size_t StreamReadProc(char* buffer, size_t count, void* data) {
  const auto object = static_cast<TZObject>(data);
  const TZContext context = TZObjectGetContext(object);
  const TempScope scope(context);
  const TZVal result = TZValCreate(context, kTemporary);
  // The host's count may not fit the 32-bit number that the script method receives.
  const TZVal argument = TZValCreateInt32(context, kTemporary, Saturate(double(count)));
  const TZObject arguments = TZObjectCreateArrayFromTZVals(context, &argument, 1, kTemporary);
  if (!TZObjectSafeCall(object, "read", arguments, result)) return kStreamProcFailed;
  // An answer that is no string counts as a failure, while an empty string is a valid read of 0
  // bytes.
  if (TZValGetType(result) != TZValType::kString) return kStreamProcFailed;
  std::u16string units;
  if (!TZValGetUnits(result, units)) return kStreamProcFailed;
  // The limit protects the host's buffer: asked for 4 bytes, a script that answers with 12 digits
  // delivers 4, and its other two bytes are lost.
  const std::string bytes = FromHex(units, count);
  std::copy(bytes.begin(), bytes.end(), buffer);
  return bytes.size();
}

size_t StreamWriteProc(const char* bytes, size_t count, void* data) {
  const auto object = static_cast<TZObject>(data);
  const TZContext context = TZObjectGetContext(object);
  const TempScope scope(context);
  const TZVal result = TZValCreate(context, kTemporary);
  const TZVal argument = NewValue(context, ToHex({bytes, count}));
  const TZObject arguments = TZObjectCreateArrayFromTZVals(context, &argument, 1, kTemporary);
  if (!TZObjectSafeCall(object, "write", arguments, result)) return 0;
  const int32_t written = TZValGetInt32(result);
  // The script's own count is held between 0 and what was offered, so the host never moves past
  // its data: 20 reported for 10 bytes counts as 10.
  return written > 0 ? std::min(size_t(written), count) : 0;
}

}  // namespace

QSStm StreamOf(TZObject object) { return GetPrivate<QSStm>(object, kStreamKey); }
QSFile FileOf(TZObject object) { return GetPrivate<QSFile>(object, kStreamFileKey); }

// The path is acquired, so each caller has to release it, directly or through RemoveAndRelease.
FileName NameOf(QSFile file) {
  return {HostUtility_GetFileFileSystem(file), HostUtility_AcquireFilePath(file)};
}

void RemoveAndRelease(const FileName& name) {
  HostUtility_RemoveFile(name.fileSys, name.path);
  HostUtility_ReleasePath(name.fileSys, name.path);
}

TZObject StreamObjectOverFile(TZContext context, QSBool temporary, QSStm stream, QSFile file) {
  // The stream must be closed on destruction here, since the same destructor closes and removes
  // the file; without it the two keys set below would have no effect at collection.
  const TZObject object = QSStmToTZObject(context, temporary, stream, true);
  TZObjectSetPrivateData(object, kStreamFileKey, file);
  SetPrivateNumber(object, kStreamFileDeleteKey, 1);
  return object;
}

TZObject QSStmToTZObject(TZContext context, QSBool temporary, QSStm stream, QSBool closeOnDestroy) {
  const TZObject object = TZObjectCreate(context, temporary, "Stream", nullptr);
  TZObjectSetPrivateData(object, kStreamKey, stream);
  AddMembers(object, kStreamMembers);
  if (closeOnDestroy) TZObjectSetDestructProc(object, StreamDestructProc);
  return object;
}

QSStm TZObjectToRdQSStm(TZObject object, QSBool* mustClose) {
  const QSStm own = StreamOf(object);
  if (mustClose) *mustClose = own == nullptr;
  // The new stream holds the object as a bare pointer that StreamReadProc casts back, so the
  // object must stay alive until the stream is closed.
  return own ? own : HostUtility_NewProcReadStream(StreamReadProc, object);
}

QSStm TZObjectToWrQSStm(TZObject object, QSBool* mustClose) {
  const QSStm own = StreamOf(object);
  if (mustClose) *mustClose = own == nullptr;
  return own ? own : HostUtility_NewProcWriteStream(StreamWriteProc, nullptr, object);
}

// Answers from the object's present state: once TZObjectQSStmGotClosed has run, a Stream object
// answers true like any other object.
bool TZObjectStreamShouldClose(TZObject object) { return StreamOf(object) == nullptr; }

void TZObjectQSStmGotClosed(TZObject object) {
  // StreamDestructProc then passes over the stream, but still closes a file that the object holds.
  TZObjectSetPrivateData(object, kStreamKey, nullptr);
}
