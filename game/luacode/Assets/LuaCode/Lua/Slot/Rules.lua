-- The machine's rules: reel strips built from the symbols' authored frequencies, the pay lines
-- read from the board, and the evaluation of a stopped board. Pure Lua over plain tables, so a
-- script author's test can run it without a scene.
--
-- Conventions: symbols (with their `count`), reels and rows are 0-based as the host's records are; row 0 is the top row of the
-- window, as a player reads a pay line; a grid is grid[reel][row] = symbol index (0-based index
-- into the board's Symbols).
local Rules = {}

-- A fixed shuffle (a small linear congruential generator seeded by the reel), so the strips are
-- the same in every run and the engine's random generator decides only where the reels stop.
local function shuffle(strip, seed)
  local state = seed
  for i = #strip, 2, -1 do
    state = (state * 1103515245 + 12345) % 2147483648
    local j = state % i + 1
    strip[i], strip[j] = strip[j], strip[i]
  end
end

-- One strip per reel: symbol i appears m_frequency95[reel] times, in an order fixed per reel.
function Rules.buildStrips(symbols, reelCount)
  local strips = {}
  for reel = 0, reelCount - 1 do
    local left, strip = {}, {}
    for i = 0, symbols.count - 1 do left[i] = symbols[i].frequency[reel] end
    local added = true
    while added do
      added = false
      for i = 0, symbols.count - 1 do
        if left[i] > 0 then
          strip[#strip + 1] = i
          left[i] = left[i] - 1
          added = true
        end
      end
    end
    assert(#strip > 0, "reel " .. reel .. " has an empty strip: every frequency is 0")
    shuffle(strip, 7919 * (reel + 1))
    strips[reel] = strip
  end
  return strips
end

-- The symbol under `row` of a reel stopped at `stop`: strip positions grow downwards, the top row
-- shows strip[stop].
function Rules.symbolAt(strip, stop, row)
  return strip[(stop + row) % #strip + 1]
end

function Rules.grid(strips, stops, reelCount, rows)
  local grid = {}
  for reel = 0, reelCount - 1 do
    grid[reel] = {}
    for row = 0, rows - 1 do grid[reel][row] = Rules.symbolAt(strips[reel], stops[reel], row) end
  end
  return grid
end

-- Wins of one line: the run of equal symbols from the leftmost reel, wilds standing in for any
-- symbol. A line of only wilds pays as wilds. Returns nil when the run pays nothing.
local function lineWin(grid, line, symbols, reelCount)
  local first
  for reel = 0, reelCount - 1 do
    local s = grid[reel][line.rows[reel]]
    if not symbols[s].wild then
      first = s
      break
    end
  end
  first = first or grid[0][line.rows[0]]
  local matches = 0
  for reel = 0, reelCount - 1 do
    local s = grid[reel][line.rows[reel]]
    if s ~= first and not symbols[s].wild then break end
    matches = matches + 1
  end
  local pay = symbols[first].pays[matches] or 0
  if pay <= 0 then return nil end
  return {line = line.index, symbol = first, matches = matches, pay = pay}
end

-- Every paying line of a stopped grid, in line order, each win worth pay x bet per line.
function Rules.evaluate(grid, lines, symbols, reelCount, betPerLine)
  local wins, total = {}, 0
  for _, line in ipairs(lines) do
    local win = lineWin(grid, line, symbols, reelCount)
    if win then
      win.gold = win.pay * betPerLine
      total = total + win.gold
      wins[#wins + 1] = win
    end
  end
  return wins, total
end

return Rules
