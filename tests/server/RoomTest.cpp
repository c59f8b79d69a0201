// The room script: joins against the real server over loopback, and the room rules (caps, idle
// rooms) on the library where time can be moved.
#include "support/ServerFixture.h"

#include "Rooms.h"

namespace lanedash::test {
namespace {

using RoomTest = ServerFixture;

Fields JoinFields(const std::string& room, const std::string& device, long long score,
                  const std::string& name = "Null", const std::string& avatar = "Null") {
    return {{"table", "useTramquest"}, {"room", room},
            {"idUser", device},        {"name", name},
            {"avatar", avatar},        {"score", std::to_string(score)}};
}

Reply Join(int port, const Fields& fields) {
    return Post(port, "/JoinRoomQz.php", EncodeForm(fields));
}

TEST_P(RoomTest, ARoomListsTheOtherPlayersBestFirstAndKeepsRoomsApart) {
    Start();
    // Alone in a room: nobody to race.
    EXPECT_EQ(Join(Port(), JoinFields("Room1", "dev-a", 300, "Ann")).body, "null");
    EXPECT_EQ(Join(Port(), JoinFields("Room1", "dev-b", 900, "Bea", "http://img.example/b.png")).body,
              "Ann;Null;300");
    EXPECT_EQ(Join(Port(), JoinFields("Room1", "dev-c", 300, "Cid")).body,
              "Bea;http://img.example/b.png;900\nAnn;Null;300");
    // Ann comes back with a lower score: her best stays, and ties rank by who joined first.
    EXPECT_EQ(Join(Port(), JoinFields("Room1", "dev-a", 100, "Ann2")).body,
              "Bea;http://img.example/b.png;900\nCid;Null;300");
    EXPECT_EQ(Join(Port(), JoinFields("Room1", "dev-c", 300, "Cid")).body,
              "Bea;http://img.example/b.png;900\nAnn2;Null;300");
    // Another name is another room; names are case-sensitive like the buttons that carry them.
    EXPECT_EQ(Join(Port(), JoinFields("Room2", "dev-a", 50)).body, "null");
    EXPECT_EQ(Join(Port(), JoinFields("room1", "dev-d", 50)).body, "null");
    // A room is not a leaderboard: nothing of it reaches the score lists.
    EXPECT_EQ(GetList(Port(), "GetScoreQz.php", 30).body, "null");
}

TEST_P(RoomTest, BadJoinsAreRefusedAndChangeNothing) {
    Start();
    ASSERT_EQ(Join(Port(), JoinFields("Room1", "dev-a", 300, "Ann")).body, "null");
    struct Case {
        const char* what;
        std::string body;
    };
    auto with = [](const std::string& field, const std::string& value) {
        Fields fields = JoinFields("Room1", "dev-x", 5000, "X");
        for (auto& f : fields)
            if (f.first == field) f.second = value;
        return EncodeForm(fields);
    };
    const Case refused[] = {
        {"empty room name", with("room", "")},
        {"room name of 33 characters", with("room", std::string(33, 'r'))},
        {"room name with a space", with("room", "Room 1")},
        {"room name with a semicolon", with("room", "Room;1")},
        {"room name with a line feed", with("room", "Room\n1")},
        {"room name with SQL", with("room", "x'; DROP TABLE players; --")},
        {"non-ASCII room name", with("room", "R\xC3\xA4um")},
        {"unknown table", with("table", "otherGame")},
        {"bad device id", with("idUser", "a b")},
        {"invalid UTF-8 name", with("name", "\xC3\x28")},
        {"script avatar", with("avatar", "javascript:alert(1)")},
        {"negative score", with("score", "-5")},
        {"score out of range", with("score", "99999999999")},
        {"missing room", EncodeForm({{"table", "useTramquest"},
                                     {"idUser", "dev-x"},
                                     {"name", "X"},
                                     {"avatar", "Null"},
                                     {"score", "1"}})},
        {"not a form", "room=%zz"},
    };
    for (const Case& c : refused) {
        const Reply reply = Post(Port(), "/JoinRoomQz.php", c.body);
        EXPECT_EQ(reply.body, "null") << c.what;
        EXPECT_GE(reply.status, 400) << c.what;
        EXPECT_LT(reply.status, 500) << c.what;
    }
    // The HTTP layer turns away an oversized join before the script sees it.
    EXPECT_EQ(Post(Port(), "/JoinRoomQz.php", with("name", std::string(6000, 'n'))).status, 413);
    // None of them joined: the room still holds Ann alone.
    EXPECT_EQ(Join(Port(), JoinFields("Room1", "dev-b", 1, "Bea")).body, "Ann;Null;300");
    // A name that would break a list line is cleaned, as on the score lists.
    EXPECT_EQ(Join(Port(), JoinFields("Room1", "dev-c", 2, "C;d\ne")).body, "Ann;Null;300\nBea;Null;1");
    EXPECT_EQ(Join(Port(), JoinFields("Room1", "dev-b", 1, "Bea")).body, "Ann;Null;300\nC d e;Null;2");
}

INSTANTIATE_TEST_SUITE_P(Backends, RoomTest, testing::Values(Backend::sqlite), BackendName);

server::RoomJoin Member(const std::string& room, const std::string& device, std::int64_t score) {
    server::RoomJoin join;
    join.table = "useTramquest";
    join.room = room;
    join.device = device;
    join.name = device;
    join.avatar = "Null";
    join.score = score;
    return join;
}

TEST(RoomRulesTest, FullRoomsRoomCapsAndIdleRoomsGoing) {
    server::RoomLimits limits;
    limits.maxRooms = 2;
    limits.maxMembers = 3;
    limits.idleSeconds = 100;
    server::Rooms rooms(limits);
    using Outcome = server::Rooms::Outcome;
    for (const char* device : {"a", "b", "c"})
        EXPECT_EQ(rooms.Join(Member("R1", device, 10), 100, 0).outcome, Outcome::joined) << device;
    // A fourth player is turned away; the members already in come back freely.
    EXPECT_EQ(rooms.Join(Member("R1", "d", 10), 100, 1).outcome, Outcome::full);
    EXPECT_EQ(rooms.Join(Member("R1", "a", 10), 100, 1).outcome, Outcome::joined);
    // The list cap bounds the reply whatever the room holds.
    EXPECT_EQ(rooms.Join(Member("R1", "a", 10), 1, 1).others, "b;Null;10");

    EXPECT_EQ(rooms.Join(Member("R2", "a", 10), 100, 50).outcome, Outcome::joined);
    EXPECT_EQ(rooms.Join(Member("R3", "a", 10), 100, 60).outcome, Outcome::tooManyRooms);
    EXPECT_EQ(rooms.Count(), 2u);
    // R1 was last joined at 1: at 101 it is idle and makes way; R2 (joined at 50) stays.
    EXPECT_EQ(rooms.Join(Member("R3", "a", 10), 100, 101).outcome, Outcome::joined);
    EXPECT_EQ(rooms.Count(), 2u);
    EXPECT_EQ(rooms.Join(Member("R2", "b", 10), 100, 140).others, "a;Null;10");
    // A room idle as long as that starts empty even when nothing else needed its place.
    EXPECT_EQ(rooms.Join(Member("R2", "c", 10), 100, 240).others, "");
}

TEST(RoomRulesTest, RoomNames) {
    for (const char* good : {"Room1", "a", "Play_Room-7", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"})
        EXPECT_TRUE(server::IsValidRoomName(good)) << good;
    for (const char* bad :
         {"", "Room 1", "Room;1", "Room%1", "R\xC3\xA4", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", "a/b"})
        EXPECT_FALSE(server::IsValidRoomName(bad)) << bad;
}

} // namespace
} // namespace lanedash::test
