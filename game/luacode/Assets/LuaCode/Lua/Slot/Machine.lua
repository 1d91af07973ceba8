-- Reads the authored board into the plain tables the rules work on: symbols with their names,
-- wild flag, per-reel frequencies and pays, and the pay lines with their rows.
local Spinora = Host.Spinora

local Machine = {}

-- Symbols are kept 0-based, as the board's list is; `count` says how many there are.
function Machine.symbols(board, reelCount)
  local symbols = {count = board.Symbols.Count}
  for i = 0, board.Symbols.Count - 1 do
    local def = board.Symbols[i]
    local frequency, pays = {}, {}
    for reel = 0, reelCount - 1 do frequency[reel] = def.m_frequency95[reel] end
    for matches = 1, 10 do pays[matches] = def.m_fRewards[matches - 1] end
    symbols[i] = {
      index = i,
      name = def.prfab and def.prfab.name or ("Symbol" .. i),
      wild = def.type == Spinora.SymbolType.Wild,
      frequency = frequency,
      pays = pays,
      prefab = def.prfab,
    }
  end
  return symbols
end

-- Line.Slots holds, per reel, the row the line crosses (0 = top row).
function Machine.lines(board, reelCount, rowCount)
  local lines = {}
  for i = 0, board.Lines.Count - 1 do
    local rows = {}
    for reel = 0, reelCount - 1 do
      local row = board.Lines[i].Slots[reel]
      assert(row >= 0 and row < rowCount,
        string.format("line %d crosses row %d on reel %d; the board has %d rows", i, row, reel, rowCount))
      rows[reel] = row
    end
    lines[#lines + 1] = {index = i, rows = rows, color = board.Lines[i].color}
  end
  return lines
end

return Machine
