-- The band solo in Ardour, run by test-lv2-ardour.sh through ardour7-lua:
--   ardour7-lua lv2-ardour-solo.lua SESSIONS_DIR URI [SEED]
-- One audio track on the dummy back end (64-frame cycles, its sine wave at
-- the input) with the plug-in inserted; the transport rolls throughout, so
-- the plug-in runs while Ardour sets its controls and loads its presets.
-- After every step the control Ardour shows (Solo: 0 = Off, k = Band k) is
-- compared with the plug-in's own document in the state Ardour saves: "Solo
-- k" = 1 and the other five 0, or all six 0 for Off.
-- Prints "ok: NAME" or "FAILED: NAME" per group of steps, with the steps
-- that failed beneath; an error ends the script with status 1.
io.stdout:setvbuf("line")

local sessions_dir, uri = arg[1], arg[2]
local seed = tonumber(arg[3] or "") or os.time()
assert(sessions_dir and uri, "usage: lv2-ardour-solo.lua SESSIONS_DIR URI [SEED]")
local rate = 48000
local track_name = "Nubrik track"
local source = ARDOUR.TransportRequestSource.TRS_UI

local function now()
  return ARDOUR.LuaAPI.monotonic_time() / 1e6
end
-- Every wait ends in an error at the latest here, so the script never hangs
-- (the shell's timeout is the last resort).
local started = now()
local give_up = started + 150

local function read_file(path)
  local f = io.open(path, "r")
  if not f then return nil end
  local text = f:read("a")
  f:close()
  return text
end

-- Ardour's engine ---------------------------------------------------------

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
assert(backend, "Ardour has no \"None (Dummy)\" audio back end")
backend:set_buffer_size(64)
backend:set_sample_rate(rate)
-- A signal at the input, so that the soloed band filters something.
backend:set_device_name("Sine Wave")

-- The session's plug-in, found again after a reload.
local proc, plugin, controls

-- Lets the engine run SECONDS of audio (transport samples, not wall time),
-- so that the plug-in has run.
local function run_engine(seconds)
  local start = Session:transport_sample()
  while Session:transport_sample() - start < seconds * rate do
    if now() > give_up then
      error(string.format("the engine ran only %.0f of %.0f samples (transport %s)",
        Session:transport_sample() - start, seconds * rate,
        Session:transport_rolling() and "rolling" or "stopped"))
    end
    sleep(0.02)
  end
end

local function roll()
  Session:request_roll(source)
  local limit = now() + 20
  while not Session:transport_rolling() do
    if now() > limit then error("Ardour's transport did not start within 20 s") end
    sleep(0.02)
  end
end

-- The plug-in's control inputs by name, as Ardour's generic UI lists them:
-- set_processor_param takes the nth control port.
local function find_controls()
  controls = {}
  local n = 0
  while true do
    local port, ref = plugin:nth_parameter(n, true)
    if not ref[2] then break end
    if plugin:parameter_is_input(port) then
      local _, desc = plugin:get_parameter_descriptor(port, ARDOUR.ParameterDescriptor())
      local d = desc[2]
      controls[d.label] = { which = n, port = port, lower = d.lower, upper = d.upper,
                            discrete = d.toggled or d.integer_step or d.enumeration }
    end
    n = n + 1
  end
end

local function attach(route)
  proc = route:nth_plugin(0)
  assert(not proc:isnil(), "the track holds no plug-in")
  plugin = proc:to_insert():plugin(0)
  find_controls()
end

local function new_session(name)
  assert(create_session(sessions_dir .. "/" .. name, name, rate), "Ardour made no session " .. name)
  local tracks = Session:new_audio_track(2, 2, nil, 1, track_name, ARDOUR.PresentationInfo.max_order,
                                         ARDOUR.TrackMode.Normal, true, false)
  assert(tracks:size() == 1, "Ardour made no track")
  local track = tracks:front()
  local p = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, "")
  assert(not p:isnil(), "Ardour did not find the LV2 plug-in " .. uri .. " (LV2_PATH=" ..
         tostring(os.getenv("LV2_PATH")) .. ")")
  assert(track:add_processor_by_index(p, 0, nil, true) == 0, "Ardour did not insert the plug-in")
  -- The input monitored while the transport rolls: the sine reaches the plug-in.
  track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
  attach(track)
  assert(backend:buffer_size() == 64, "Ardour's engine runs " .. backend:buffer_size() .. "-frame cycles, not 64")
  roll()
end

-- The solo control --------------------------------------------------------

local function solo_control()
  local c = controls["Solo"]
  if c then return c end
  local names = {}
  for name, _ in pairs(controls) do
    if name:match("^Solo") then names[#names + 1] = name end
  end
  table.sort(names)
  error("the plug-in has no control input \"Solo\" (0 = Off, 1..6 = Band 1..6); its solo controls: " ..
        (#names > 0 and table.concat(names, ", ") or "none"))
end

local function set_control(name, value)
  local c = controls[name]
  assert(c, "the plug-in has no control input \"" .. name .. "\"")
  assert(ARDOUR.LuaAPI.set_processor_param(proc, c.which, value),
         string.format("Ardour refused %s = %s", name, value))
end

local function shown_solo()
  return ARDOUR.LuaAPI.get_processor_param(proc, solo_control().which, true)
end

local function solo_text(k)
  if k == 0 then return "Off" end
  if k == math.floor(k) and k >= 1 and k <= 6 then return "Band " .. math.floor(k) end
  return tostring(k)
end

-- What the saved state holds ----------------------------------------------

-- Saves the session and reads back the plug-in's document (the six "Solo k"
-- values) and the solo port's value in the session file.
local function saved_state()
  assert(Session:save_state("", false, false, false, false, false) == 0, "Ardour did not save the session")
  local xml = read_file(Session:path() .. "/" .. Session:snap_name() .. ".ardour")
  assert(xml, "no session file after the save")
  local id = proc:to_stateful():id():to_s()
  local first = xml:find('<Processor id="' .. id .. '"', 1, true)
  assert(first, "the session file has no processor " .. id)
  local last = xml:find("</Processor>", first, true) or #xml
  local node = xml:sub(first, last)
  local dir = node:match('state%-dir="([^"]+)"')
  assert(dir, "the session file names no state folder for the plug-in")
  local port = tonumber(node:match('<Port symbol="solo" value="([^"]+)"') or "")
  local path = Session:path() .. "/plugins/" .. id .. "/" .. dir .. "/state.ttl"
  local ttl = read_file(path)
  assert(ttl, "no plug-in state at " .. path)
  local doc, count = {}, 0
  -- The document is a Turtle string: its quotes may come escaped.
  for k, v in ttl:gmatch('Param name=\\?"Solo (%d)\\?" val=\\?"([^"\\]+)') do
    k = tonumber(k)
    assert(doc[k] == nil, "the document holds \"Solo " .. k .. "\" twice (" .. path .. ")")
    doc[k] = tonumber(v)
    count = count + 1
  end
  assert(count == 6, "the document holds " .. count .. " of the six \"Solo k\" parameters (" .. path .. ")")
  return doc, port
end

local function doc_text(doc)
  local s = {}
  for k = 1, 6 do s[k] = string.format("%g", doc[k]) end
  return "Solo 1..6 = " .. table.concat(s, " ")
end

-- True when the document plays what Ardour shows.
local function consistent(shown, doc)
  if shown ~= math.floor(shown) or shown < 0 or shown > 6 then return false end
  for k = 1, 6 do
    if doc[k] ~= (k == shown and 1 or 0) then return false end
  end
  return true
end

-- A group of steps: each step is checked; the group passes when all do.
local group
local results = { passed = 0, failed = 0 }

local function begin_group(name)
  group = { name = name, steps = 0, failures = {}, started = now() }
  print(string.format("step: %s (%.1f s in)", name, now() - started))
end

local function end_group()
  local took = now() - group.started
  if #group.failures == 0 then
    print(string.format("ok: %s (%d steps, %.1f s)", group.name, group.steps, took))
    results.passed = results.passed + 1
  else
    print(string.format("FAILED: %s (%d of %d steps)", group.name, #group.failures, group.steps))
    for i, f in ipairs(group.failures) do
      if i > 12 then
        print(string.format("  ... and %d more", #group.failures - 12))
        break
      end
      print("  " .. f)
    end
    results.failed = results.failed + 1
  end
end

-- After a step: lets the plug-in run, then checks that Ardour shows EXPECTED
-- and that the saved document and port say the same. A document that lags
-- (the worker not yet done on a loaded machine) is read again for a while;
-- one that stays wrong fails the step.
local function check_step(label, expected)
  group.steps = group.steps + 1
  run_engine(0.2)
  local shown = shown_solo()
  local limit = now() + (#group.failures < 3 and 3 or 0)
  local doc, port
  local reads = 0
  while true do
    doc, port = saved_state()
    reads = reads + 1
    if consistent(shown, doc) and port == shown then
      if reads > 1 then print(string.format("note: %s: the saved state agreed at read %d", label, reads)) end
      break
    end
    if now() > limit then break end
    run_engine(0.1)
  end
  local problems = {}
  if shown ~= expected then
    problems[#problems + 1] = "Ardour shows Solo = " .. solo_text(shown) .. ", not " .. solo_text(expected)
  end
  if not consistent(shown, doc) then
    problems[#problems + 1] = "Ardour shows Solo = " .. solo_text(shown) .. " but the document holds " .. doc_text(doc)
  end
  if port ~= shown then
    problems[#problems + 1] = "the session file's solo port holds " .. tostring(port) ..
                              " while Ardour shows " .. solo_text(shown)
  end
  if #problems > 0 then
    group.failures[#group.failures + 1] = label .. ": " .. table.concat(problems, "; ")
  end
end

local function set_solo(k)
  set_control("Solo", k)
end

local function load_preset(rec)
  assert(plugin:load_preset(rec), "Ardour did not load the preset " .. rec.label)
end

local function save_preset(name)
  local rec = plugin:save_preset(name)
  assert(rec and rec.valid, "Ardour did not save the preset " .. name)
  return rec
end

-- Half the loads come right after the solo was set, while the change may
-- still be on its way through run() and the worker; the others once the
-- plug-in has played it for a while (two of each in turn, so that every
-- solo before a load meets both).
local function settles(i)
  return i % 4 == 1 or i % 4 == 2
end

local function load_after(i)
  if settles(i) then run_engine(0.1) end
end

local function when(i)
  return settles(i) and "(set 0.1 s before)" or "(set right before)"
end

-- The sequences -----------------------------------------------------------

print("seed: " .. seed)
math.randomseed(seed)
new_session("solo")
local c = solo_control()
assert(c.lower == 0 and c.upper == 6 and c.discrete,
       string.format("Solo is no choice of 0..6 in Ardour (%g..%g%s)", c.lower, c.upper,
                     c.discrete and "" or ", continuous"))

begin_group("Ardour's Solo control alone: Band 2, 3, Off, 5, 1, 6, 6 again, Off, 4")
check_step("at the start", 0)
for _, k in ipairs({ 2, 3, 0, 5, 1, 6, 6, 0, 4 }) do
  set_solo(k)
  check_step("Solo set to " .. solo_text(k), k)
end
end_group()

begin_group("a preset of Band 2 alone, loaded 32 times over Band 3 and other solos")
set_solo(2)
check_step("Band 2 before the preset's save", 2)
local band2 = save_preset("Band 2 alone")
local before = { 3, 1, 3, 4, 3, 6, 3, 0, 3, 5, 3, 2 }
for i = 1, 32 do
  local k = before[(i - 1) % #before + 1]
  set_solo(k)
  load_after(i)
  load_preset(band2)
  check_step(string.format("load %d, over %s %s", i, solo_text(k), when(i)), 2)
end
end_group()
close_session()

-- A second session, which is then saved, closed and opened again.
new_session("reload")
begin_group("a preset saved while Band 3 plays, loaded 30 times over Off")
set_solo(3)
check_step("Band 3 before the preset's save", 3)
local band3 = save_preset("Band 3 plays")
for i = 1, 30 do
  set_solo(0)
  load_after(i)
  load_preset(band3)
  check_step(string.format("load %d, over Off %s", i, when(i)), 3)
end
end_group()

-- Settings that the random steps change beside the solo; none of them
-- rebuilds the plug-in.
local others = {}
for b = 1, 6 do
  for _, p in ipairs({ "Active", "Freq", "Makeup", "Threshold" }) do others[#others + 1] = p .. " " .. b end
end
others[#others + 1] = "Output Gain"
local function random_settings()
  local k = math.random(0, 6)
  set_solo(k)
  for _ = 1, 6 do
    local name = others[math.random(#others)]
    local r = controls[name]
    assert(r, "the plug-in has no control input \"" .. name .. "\"")
    local v = r.discrete and math.random(math.floor(r.lower), math.floor(r.upper))
              or r.lower + math.random() * (r.upper - r.lower)
    set_control(name, v)
  end
  return k
end

begin_group("random presets loaded over random settings")
local presets = {}
for i = 1, 4 do
  local k = random_settings()
  check_step(string.format("random settings for preset %d", i), k)
  presets[i] = { rec = save_preset("Random " .. i), solo = k }
end
for i = 1, 10 do
  local k = random_settings()
  run_engine(0.1)
  local p = presets[math.random(#presets)]
  load_preset(p.rec)
  check_step(string.format("load %d, preset %s (%s) over %s", i, p.rec.label, solo_text(p.solo), solo_text(k)),
             p.solo)
end
end_group()

-- The session saved after a preset's load over another solo, so that the
-- reopened instance restores the record and ports that the load left.
begin_group("the session saved, closed and opened again")
set_solo(5)
run_engine(0.1)
load_preset(band2)
check_step("Band 2 preset over Band 5, before the save", 2)
local path, name = Session:path(), Session:snap_name()
close_session()
assert(load_session(path, name), "Ardour did not open the saved session again")
local route = Session:route_by_name(track_name)
assert(not route:isnil(), "the reopened session has no track " .. track_name)
attach(route)
roll()
check_step("the reopened session", 2)
set_solo(6)
check_step("Solo set to Band 6 after the reopening", 6)
set_solo(0)
check_step("Solo set to Off after the reopening", 0)
end_group()
close_session()

print(string.format("lua: %d groups passed, %d failed, %.1f s", results.passed, results.failed,
                    now() - started))
