// Hearing a recording with a compiled package: the body is the recording,
// in any format the listener reads, decoded in memory.
#include <span>

#include "listen/audio_input.h"
#include "studio/api_inputs.h"
#include "studio/studio_api.h"

namespace vrz::studio {

// Decodes the body, lets the stored package listen to the samples and answers with what was heard.
// Each stage can end the call with its own error: an unknown id, a body over the limit, an
// unreadable recording, an unusable package or a passed deadline.
Reply StudioApi::hear(const std::string& id, const ApiRequest& request) {
  auto found = stored_package(store_, id);
  if (const Reply* missing = std::get_if<Reply>(&found)) return *missing;
  // Checked before any decoding is done. The message rounds the limit down to whole MiB, so a
  // limit of 1.5 MiB would read as 1.
  if (request.body.size() > setup_.limits.recording_bytes) {
    return error_reply(413, "the recording has " + std::to_string(request.body.size()) +
                                " bytes; the studio takes at most " +
                                std::to_string(setup_.limits.recording_bytes / (1024 * 1024)) + " MiB");
  }
  // Taken before decoding, so decoding uses up part of listen_time: with a limit of 60 s and 5 s
  // of decoding, 55 s are left for listening.
  const auto started = std::chrono::steady_clock::now();
  const std::string name = query_value(request, "name", "recording");
  // A view of the request's body, not a copy, so the request must stay unchanged while the bytes
  // are being read.
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(request.body.data()),
                                            request.body.size());
  listen::AudioResult audio = listen::read_audio_bytes(bytes, name);
  if (const auto* failure = std::get_if<listen::AudioFailure>(&audio)) return error_reply(422, failure->message());
  const listen::AudioInput& input = std::get<listen::AudioInput>(audio);
  auto heard = std::get<std::shared_ptr<CompiledPackage>>(found)->hear(input.samples, started + setup_.limits.listen_time);
  if (const auto* problem = std::get_if<listen::PackageProblem>(&heard)) {
    return error_reply(422, "this package cannot be listened to: " + problem->message);
  }
  // Heard can come back cut short by the deadline; it is then dropped whole rather than shown as a
  // result.
  if (std::get<listen::Heard>(heard).out_of_time) {
    return error_reply(503, "listening took longer than " + limit_text(setup_.limits.listen_time) +
                                " and was stopped");
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
  return json_reply(listen::heard_json(name, std::get<listen::Heard>(heard), input.seconds(), seconds.count()));
}

}  // namespace vrz::studio
