-- wrk script for the soak: a player's mix of requests, from a bounded pool of devices so the
-- tables fill and then stay their size: in every 4, a score post, two world lists, a country
-- list, and in every 40 the multiplayer list and the daily mission and challenge.
local threads = {}
local next_id = 1
local countries = {"DE", "VN", "FR", "JP", "BR", "US"}
local pool = tonumber(os.getenv("SOAK_DEVICES") or "100000")

function setup(thread)
    thread:set("tid", next_id)
    next_id = next_id + 1
    table.insert(threads, thread)
end

function init(args)
    counter = 0
    bad = 0
    math.randomseed(tid * 7919)
end

local form = {["Content-Type"] = "application/x-www-form-urlencoded"}

function request()
    counter = counter + 1
    local kind = counter % 4
    if kind == 0 then
        local body = "table=useTramquest&idUser=soak" .. math.random(1, pool) ..
            "&name=Soak&avatar=Null&score=" .. math.random(1, 5000000) ..
            "&country=" .. countries[math.random(1, #countries)] .. "&win=" .. math.random(0, 1) .. "&lose=0&fail=0"
        return wrk.format("POST", "/PostScoreQz.php", form, body)
    elseif kind == 3 then
        return wrk.format("POST", "/GetScoreCountryQz.php", form,
            "table=useTramquest&limit=30&country=" .. countries[math.random(1, #countries)])
    end
    if counter % 40 == 1 then return wrk.format("POST", "/GetDataMultiplayerQz.php", form, "table=useTramquest&limit=30") end
    if counter % 40 == 2 then return wrk.format("POST", "/GetMissions.php", form, "table=MissionsMivo") end
    if counter % 40 == 5 then return wrk.format("POST", "/GetChallenge.php", form, "table=ChallengeMivo") end
    return wrk.format("POST", "/GetScoreQz.php", form, "table=useTramquest&limit=30")
end

function response(status, headers, body)
    if status ~= 200 then bad = bad + 1 end
end

function done(summary, latency, requests)
    local total = 0
    for _, thread in ipairs(threads) do total = total + thread:get("bad") end
    io.write(string.format("non-200 replies: %d\n", total))
end
