-- wrk script: top-30 list reads; BENCH_COUNTRY picks the country list instead of the world list.
local country = os.getenv("BENCH_COUNTRY")
local body = "table=useTramquest&limit=30"
if country and country ~= "" then body = body .. "&country=" .. country end

function request()
    return wrk.format("POST", wrk.path, {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
