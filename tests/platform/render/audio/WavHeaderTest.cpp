// WAV headers: what a clip needs read from the chunk headers, and damaged or hostile files refused
// with what is wrong.
#include <gmock/gmock.h>

#include <stdexcept>

#include "WavBytes.h"
#include "platform/render/audio/WavHeader.h"

using namespace platform::render;
using namespace wav_test;
using ::testing::HasSubstr;

namespace {

// Passes the buffer's own size as the file's size, so the whole file counts as read.
WavInfo read(const Bytes& file) {
  return readWavHeader(file, file.size());
}

// Gives the refusal's message, or "(read)" when the header was accepted; that text contains none
// of the expected reasons, so an accepted file fails its case. An exception of another type is not
// caught and fails the test.
std::string refusal(const Bytes& file, uint64_t fileSize) {
  try {
    readWavHeader(file, fileSize);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(read)";
}

TEST(WavHeader, ReadsChannelsRateAndLengthFromTheHeaders) {
  // 11025 frames at 22050 per second last 0.5 s; the two channels do not double the length.
  const WavInfo stereo = read(pcm(2, 22050, 16, 11025));
  EXPECT_EQ(stereo.channels, 2u);
  EXPECT_EQ(stereo.frequency, 22050u);
  EXPECT_EQ(stereo.bitsPerSample, 16u);
  EXPECT_EQ(stereo.samples, 11025u);
  EXPECT_DOUBLE_EQ(stereo.length(), 0.5);

  // Other chunks before and after, an odd one padded; the extensible form of PCM.
  Bytes extensible = fmt(0xfffe, 1, 8000, 8).body;
  // These fields follow the 16 bytes of the plain form: the extension's size, the valid bits, the
  // speaker mask and the start of the sub-format. They end at byte 26, and the resize fills up
  // with zeros to 16 + 2 + 22 = 40.
  put16(extensible, 22);
  put16(extensible, 8);
  put32(extensible, 4);
  put16(extensible, 1);  // the sub-format: PCM
  extensible.resize(40, 0);
  // The LIST body of 5 bytes is followed by a pad byte that its declared size leaves out; a reader
  // that does not step over it would look for "fmt " one byte too early. The 8001 data bytes are
  // one frame each at 8 bits mono.
  const WavInfo mono = read(
      riff({{"LIST", Bytes(5, 'x')}, {"fmt ", extensible}, data(8001), {"cue ", Bytes(4, 0)}}));
  EXPECT_EQ(mono.channels, 1u);
  EXPECT_EQ(mono.samples, 8001u);
  EXPECT_DOUBLE_EQ(mono.length(), 8001.0 / 8000.0);
  EXPECT_EQ(read(pcm(6, 48000, 24, 480)).samples, 480u);
  // 201 bytes at 2 bytes per frame are 100 frames and one byte left over.
  EXPECT_EQ(read(riff({fmt(1, 1, 8000, 16), data(201)})).samples, 100u)
      << "a partial last frame is not a frame";
}

TEST(WavHeader, RefusesDamagedAndHostileFilesSayingWhatIsWrong) {
  // 12 bytes of RIFF header, 8 + 16 for the fmt chunk and 8 + 200 for the data chunk.
  const Bytes good = pcm(1, 8000, 16, 100);  // 244 bytes
  // The 70000-byte LIST pushes the fmt and data chunks past the head that is read, though the file
  // itself is valid.
  const Bytes bigList = riff({{"LIST", Bytes(70000, 0)}, fmt(1, 1, 8000, 16), data(2)});
  struct Case {
    const char* what;
    Bytes head;     // the bytes read
    uint64_t size;  // the file's size, when not the head's (0)
    const char* reason;
  };
  // Most rows break one thing. The offsets follow from the layout: the first chunk is at byte 12,
  // and after a fmt chunk of 8 + 16 bytes the next is at 36. A declared RIFF size leaves out its
  // own 8 bytes, so 1000 is reported as 1008. Where the channels or bits are wrong, some rows give
  // the block size by hand, since channels * bits / 8 would be 0 or rounded down.
  const Case cases[] = {
      {"short header", Bytes(good.begin(), good.begin() + 8), 0, "8 bytes, too few"},
      {"no magic", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'X'}, 0,
       "no RIFF/WAVE header"},
      {"RIFF size past the end", riff({fmt(1, 1, 8000, 16), data(2)}, 1000), 0,
       "the RIFF chunk declares 1008 bytes, the file has 46"},
      {"truncated file", Bytes(good.begin(), good.begin() + 40), 0,
       "the RIFF chunk declares 244 bytes, the file has 40"},
      {"chunk past the end", riff({fmt(1, 1, 8000, 16), data(2, 0x7ffffff0)}), 0,
       "the chunk \"data\" at byte 36 declares 2147483632 bytes, past the end"},
      {"huge LIST before fmt", riff({{"LIST", Bytes(2, 0), 0xfffffff0u}, fmt(1, 1, 8000, 16)}), 0,
       "the chunk \"LIST\" at byte 12 declares 4294967280 bytes"},
      {"binary chunk id", riff({{std::string("\x01\x02\x03\x04", 4), Bytes(2, 0), 99}}), 0,
       "the chunk 0x01020304 at byte 12"},
      {"zero rate", riff({fmt(1, 1, 0, 16), data(2)}), 0, "a sample rate of 0"},
      {"huge rate", riff({fmt(1, 1, 4000000000u, 16), data(2)}), 0, "a sample rate of 4000000000"},
      {"no channels", riff({fmt(1, 0, 8000, 16, 2), data(2)}), 0, "0 channels"},
      {"many channels", riff({fmt(1, 65535, 8000, 8), data(2)}), 0, "65535 channels"},
      {"float samples", riff({fmt(3, 1, 8000, 32), data(4)}), 0, "format 3 is not PCM"},
      {"odd sample size", riff({fmt(1, 1, 8000, 12, 2), data(2)}), 0, "12 bits per sample"},
      {"block size", riff({fmt(1, 2, 8000, 16, 3), data(6)}), 0,
       "a block of 3 bytes for 2 channels of 16 bits"},
      {"short fmt", riff({{"fmt ", Bytes(10, 0)}, data(2)}), 0, "the fmt chunk has 10 bytes"},
      {"data before fmt", riff({data(2), fmt(1, 1, 8000, 16)}), 0,
       "the data chunk comes before the fmt chunk"},
      {"no data", riff({fmt(1, 1, 8000, 16)}), 0, "no data chunk"},
      {"headers beyond the head", Bytes(bigList.begin(), bigList.begin() + kWavHeadBytes),
       bigList.size(), "no data chunk within the first 65536 bytes"},
  };
  for (const Case& c : cases) {
    // Only the last row gives a size of its own: there the head is shorter than the file, and the
    // message has to speak of the first bytes and not of the file.
    const std::string error = refusal(c.head, c.size ? c.size : c.head.size());
    EXPECT_THAT(error, HasSubstr("not a usable WAV file")) << c.what;
    EXPECT_THAT(error, HasSubstr(c.reason)) << c.what;
  }
}

}  // namespace
