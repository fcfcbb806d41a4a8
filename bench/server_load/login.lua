-- wrk script: `login` of existing devices, the game's body (JSON + four zero bytes), spread over
-- DEVICES device ids (default 1000) that a warm-up run has created.
local devices = tonumber(os.getenv("DEVICES") or "1000")
local counter = 0
local offset = 0

function setup(thread)
  offset = offset + 1
  thread:set("offset", offset * 104729)
end

function request()
  counter = counter + 1
  local i = (counter * 7919 + (offset or 0)) % devices
  local udid = string.format("%08x-0000-4000-8000-%012x-1700000000000", 190, i)
  local body = '{"device":"android","deviceidfa":"bench","appversion":"0.1.0","deviceudid":"' .. udid ..
               '","gamePackage":"cn.idiomladder.game","realGamePackage":"cn.idiomladder.game"}' .. "\0\0\0\0"
  return wrk.format("POST", "/login", {["gamePackage"] = "cn.idiomladder.game", ["deviceudid"] = udid}, body)
end
