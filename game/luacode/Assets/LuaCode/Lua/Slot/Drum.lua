-- Dresses the board's reels as a drum: each reel object becomes a mask root (a curved image of
-- the reel's window with the fading mask, and CurveAlphaMask), so the curved symbol images under
-- it bend with the board's CurveGroup and fade out at the top and bottom of the window.
local Engine = Host.Engine

local Drum = {}

local MASK_SPRITE = "Assets/Art/mask.png"

function Drum.dress(board, bundle)
  local mask = Engine.SpriteAtlas.LoadSprite(bundle, MASK_SPRITE)
  local size = Engine.Vector2(board.m_fSymbolWidth, board.m_fSymbolHeight * board.RowCount)
  for i = 0, board.Reels.Count - 1 do
    local obj = board.Reels[i].sceneObject
    obj:AddComponent("Engine.MeshFilter")
    obj:AddComponent("Engine.MeshRenderer")
    local item = obj:AddComponent("CurveItem")
    item.m_mainSprite = mask
    item.m_size = size
    local root = obj:AddComponent("CurveAlphaMask")
    root.showMask = false
    item:Build()
  end
  -- The symbols built before their reels were mask roots: build them again so they register.
  board:initPositionParam()
end

-- A symbol object that moved into a reel builds again under its new mask root.
function Drum.rebuild(obj)
  local item = obj:GetComponent("CurveItem")
  if item then item:Build() end
end

return Drum
