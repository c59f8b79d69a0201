// A small HTTP client for the tests, and form encoding as the game does it.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace lanedash::test {

struct Reply {
    int status = 0; ///< 0 when no reply came (connection failed)
    std::string body;
};

using Fields = std::vector<std::pair<std::string, std::string>>;

/// URL-encodes fields in order, as an ordinary form post.
std::string EncodeForm(const Fields& fields);

Reply Post(int port, const std::string& path, const std::string& body, const std::string& authorization = "");
Reply Get(int port, const std::string& path);

/// A score post with the game's nine fields in the game's order.
Fields ScoreFields(const std::string& device, long long score, const std::string& country = "Null",
                   int win = 0, int lose = 0, int fail = 0, const std::string& name = "Null");
Reply PostScore(int port, const Fields& fields);
Reply GetList(int port, const std::string& script, int limit, const std::string& country = "");

} // namespace lanedash::test
