// The server's request bodies: any bytes give a form or a refusal, and every field reader gives a
// value or a refusal with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Fields.h"
#include "Form.h"

using namespace lanedash::server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const Limits limits;
    if (std::optional<Form> form = Form::Parse(body)) {
        Checked<ScorePost> post = ReadScorePost(*form, limits);
        if (post.value) {
            if (!IsValidUtf8(post.value->name) || post.value->score < 0 ||
                post.value->score > limits.maxScore)
                std::abort();
        } else if (post.refusal.reason.empty()) {
            std::abort();
        }
        (void)ReadListQuery(*form, true, limits);
        (void)ReadListQuery(*form, false, limits);
        (void)ReadDeviceId(*form);
    }
    if (std::optional<std::string> name = CleanName(body, limits.maxNameChars))
        if (!IsValidUtf8(*name)) std::abort();
    (void)CleanAvatar(body, limits.maxAvatarBytes);
    (void)CleanCountry(body);
    (void)ParseCount(body, limits.maxScore);
    return 0;
}
