-- wrk script: score posts from distinct devices with random scores; counts replies other than "Done".
local threads = {}
local next_id = 1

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

function request()
    counter = counter + 1
    local body = "table=useTramquest&idUser=bench-" .. tid .. "-" .. counter ..
        "&name=Null&avatar=Null&score=" .. math.random(1, 5000000) ..
        "&country=DE&win=" .. math.random(0, 1) .. "&lose=0&fail=0"
    return wrk.format("POST", wrk.path, {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end

function response(status, headers, body)
    if body ~= "Done" then bad = bad + 1 end
end

function done(summary, latency, requests)
    local total = 0
    for _, thread in ipairs(threads) do total = total + thread:get("bad") end
    io.write(string.format("not-done replies: %d\n", total))
end
