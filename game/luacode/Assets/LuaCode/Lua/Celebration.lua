-- The spin celebration of the sample level: a star burst with a coin and sparkles, a skeleton
-- placed from its template over the board and played through the SpineEffect on it on a big win
-- (Celebration.play), with its events and completions logged. The skeleton's object is inactive
-- (nothing drawn, nothing animated) except while it celebrates.
local Engine = Host.Engine

Celebration = {}

function Celebration.open(code)
  local template = code:LoadTemplate("Assets/Levels/Celebration.json")
  local root = Engine.SceneObject.Instantiate(template)
  local effect = root:GetComponent(Host.Spinora.SpineEffect)
  local skeleton = effect.m_SpineAnimation1
  local state = skeleton.AnimationState
  local cycles = 0
  state:AddEvent(function(entry, name, text)
    Engine.Log.Info(string.format("Celebration: %s (%s) in %s", name, text, entry.animationName))
  end)
  state:AddComplete(function(entry)
    cycles = cycles + 1
    -- The effect hears this completion after this listener (it subscribes on its first frame), so
    -- a pending stop asked for here would stop the magic-ball win before it starts: it plays once,
    -- unlooped, and its own completion ends the celebration.
    if cycles == 2 then
      Engine.Log.Info("Celebration: big win, " .. entry.animationName .. " twice")
      effect:PlayActiveAnimation(Host.enumSpinAnimationType.EnumSpinType_MagicBallWin, false, 1)
    elseif cycles == 3 then
      Engine.Log.Info("Celebration: done after " .. entry.animationName)
      effect:StopActiveAnimation()
      skeleton.sceneObject:SetActive(false)
    end
  end)
  Celebration.effect = effect
  Celebration.skeleton = skeleton.sceneObject
  Celebration.reset = function() cycles = 0 end
  return effect
end

-- Plays the celebration from its start: "animation" twice, then the magic-ball win once. The effect must have had its first frame (which rewinds and freezes the skeleton and
-- subscribes to its completions); a big win comes seconds after the level opens.
function Celebration.play()
  if not Celebration.effect then return end
  Celebration.reset()
  Celebration.skeleton:SetActive(true)
  Celebration.effect:PlayActiveAnimation(Host.enumSpinAnimationType.EnumSpinType_Normal, true, 1)
end

-- Whether the burst is on screen.
function Celebration.showing()
  return Celebration.skeleton ~= nil and Celebration.skeleton.activeSelf
end
