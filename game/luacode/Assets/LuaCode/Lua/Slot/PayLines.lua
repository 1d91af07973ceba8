-- The pay lines drawn over the reels while a win is shown: each line is a chain of bars from the
-- board's left edge through the centres of the cells it crosses to the right edge, with a dot on
-- every cell's centre, in the line's colour over a dark outline, above the symbols.
--
-- Every line's sprites are made once, when the game opens, under one inactive object per line
-- (the root "PayLines"); showing a win activates the winning lines' objects and clearing it
-- deactivates them, so a win makes nothing and a spin draws none of them.
--
-- The symbols are curved images: the board's CurveGroup rolls every point onto a drum (see the
-- curve shader: with the centre c = group position + (0, 0, R) a point at height y goes to
-- y' = c.y + R sin((y - c.y) / R), z' = c.z - R cos((y - c.y) / R)). The lines are flat sprites in
-- the board's plane, so each cell centre is rolled onto the drum and then pushed back along the
-- main camera's ray into that plane: seen through the camera it lands where the cell's centre is
-- drawn.
local Engine = Host.Engine
local Vector3 = Engine.Vector3

local PayLines = {}
PayLines.__index = PayLines

local SHEET = "Assets/Art/payline.png"
local CORE_WIDTH, OUTLINE_WIDTH = 10, 16  -- world units
local OUTLINE_COLOR = Engine.Color(0.05, 0.03, 0.1, 0.85)
-- Above the symbols (2), below the celebration (15) and the coins (20).
local OUTLINE_ORDER, CORE_ORDER = 5, 6

-- Where a world point on the board is seen, moved into the board's plane (z = plane).
local function onDrum(p, centre, radius, camera, plane)
  local a = (p.y - centre.y) / radius
  local x, y, z = p.x, centre.y + radius * math.sin(a), centre.z - radius * math.cos(a)
  local t = (plane - camera.z) / (z - camera.z)
  return camera.x + (x - camera.x) * t, camera.y + (y - camera.y) * t
end

local function sprite(parent, name, picture, color, order)
  local obj = Engine.SceneObject(name)
  obj.transform:SetParent(parent.transform, false)
  local r = obj:AddComponent("Engine.SpriteRenderer")
  r.sprite = picture
  r.color = color
  r.sortingOrder = order
  return obj
end

-- A bar from (x0, y0) to (x1, y1), `width` thick; the bar sprite is one world unit a pixel.
local function placeBar(obj, bar, x0, y0, x1, y1, width, plane)
  local dx, dy = x1 - x0, y1 - y0
  obj.transform.localPosition = Vector3((x0 + x1) / 2, (y0 + y1) / 2, plane)
  obj.transform.localEulerAngles = Vector3(0, 0, math.deg(math.atan(dy, dx)))
  obj.transform.localScale = Vector3(math.sqrt(dx * dx + dy * dy) / bar.rect.width, width / bar.rect.height, 1)
end

local function placeDot(obj, dot, x, y, width, plane)
  obj.transform.localPosition = Vector3(x, y, plane)
  local s = width / dot.rect.width
  obj.transform.localScale = Vector3(s, s, 1)
end

-- The points a line runs through: the left edge, each cell's centre, the right edge.
local function path(game, line, curve)
  local points = {}
  local half = game.board.m_fSymbolWidth / 2
  for reel = 0, game.reelCount - 1 do
    local spinner = game.spinners[reel]
    local slot = spinner.rows - 1 - line.rows[reel]
    local p = spinner.reel.transform:TransformPoint(spinner.reel.m_SymbolPos[slot])
    if reel == 0 then points[#points + 1] = curve(Vector3(p.x - half, p.y, p.z)) end
    points[#points + 1] = curve(p)
    if reel == game.reelCount - 1 then points[#points + 1] = curve(Vector3(p.x + half, p.y, p.z)) end
  end
  return points
end

function PayLines.new(game, bundle)
  local self = setmetatable({}, PayLines)
  local bar = Engine.SpriteAtlas.GetSprite(bundle, SHEET, "Bar")
  local dot = Engine.SpriteAtlas.GetSprite(bundle, SHEET, "Dot")
  local boardObj = game.board.sceneObject
  local group = boardObj:GetComponent("CurveGroup")
  local base = boardObj.transform.position
  local radius = group and group.m_curveRadius or 0
  local centre = Vector3(base.x, base.y, base.z + radius)
  local camera = Engine.Camera.main
  local eye = camera and camera.transform.position
  local plane = base.z
  local function curve(p)
    if radius <= 0 or not eye then return {x = p.x, y = p.y} end
    local x, y = onDrum(p, centre, radius, eye, plane)
    return {x = x, y = y}
  end

  self.root = Engine.SceneObject("PayLines")
  self.lines = {}
  for i, line in ipairs(game.lines) do
    local holder = Engine.SceneObject("Line" .. line.index)
    holder.transform:SetParent(self.root.transform, false)
    local points = path(game, line, curve)
    local color = Engine.Color(line.color.r, line.color.g, line.color.b, 1)
    for k = 1, #points - 1 do
      local a, b = points[k], points[k + 1]
      placeBar(sprite(holder, "Outline" .. k, bar, OUTLINE_COLOR, OUTLINE_ORDER), bar, a.x, a.y, b.x, b.y,
        OUTLINE_WIDTH, plane)
      placeBar(sprite(holder, "Bar" .. k, bar, color, CORE_ORDER), bar, a.x, a.y, b.x, b.y, CORE_WIDTH, plane)
    end
    for k = 2, #points - 1 do
      local p = points[k]
      placeDot(sprite(holder, "DotOutline" .. k, dot, OUTLINE_COLOR, OUTLINE_ORDER), dot, p.x, p.y,
        OUTLINE_WIDTH + 8, plane)
      placeDot(sprite(holder, "Dot" .. k, dot, color, CORE_ORDER), dot, p.x, p.y, CORE_WIDTH + 8, plane)
    end
    holder:SetActive(false)
    self.lines[i] = {object = holder, points = points}
  end
  return self
end

-- Shows the lines of the wins (their `line` is the 0-based line index), hides every other.
function PayLines:show(wins)
  self:clear()
  for _, win in ipairs(wins) do
    local line = self.lines[win.line + 1]
    if line then line.object:SetActive(true) end
  end
end

function PayLines:clear()
  for _, line in ipairs(self.lines) do
    if line.object.activeSelf then line.object:SetActive(false) end
  end
end

-- Where line `index` (0-based) runs on the board's plane: the points of its path, left to right.
function PayLines:points(index)
  return self.lines[index + 1] and self.lines[index + 1].points
end

return PayLines
