# Which folder may include which. A source file belongs to the longest row
# that prefixes its path; it may include its own folder and the folders listed
# after it ("engine" stands for every engine module). EXCEPT names single
# headers a lower folder may include from above, each with the reason.
# A folder with sources but no row fails the check, so a new one needs a row.

# Engine modules, as their libraries link them.
mill_layer(engine/core)
mill_layer(engine/signals     engine/core)
mill_layer(engine/storage     engine/core)
mill_layer(engine/records     engine/core)
mill_layer(engine/services    engine/core)
mill_layer(engine/pool        engine/core)
mill_layer(engine/render_data engine/core)
mill_layer(engine/camera      engine/core)
mill_layer(engine/audio       engine/core engine/camera)
mill_layer(engine/ui          engine/core engine/render_data engine/audio)
mill_layer(engine/tween       engine/core engine/render_data engine/ui)
mill_layer(engine/animation   engine/core)
mill_layer(engine/physics     engine/core)
mill_layer(engine/navigation  engine/core engine/physics)

mill_layer(framework engine)

# Game folders, lowest first.
mill_layer(model framework engine)
mill_layer(player model framework engine
  # The HUD is the screen of the movement system (its joystick).
  EXCEPT interface/GameUIScreen.h)
mill_layer(resources player model framework engine
  # The HUD is the screen of the mining, collection and credit systems; pieces
  # collected and gains credited are reported to missions through their static
  # operations.
  EXCEPT interface/GameUIScreen.h progression/MissionsExtension.h)
mill_layer(construction resources player model framework engine
  # The HUD is the screen of the build, energy, income and exchange systems;
  # the analytics wrapper is a globally reachable instance; finished buildings
  # and upgrades are reported to missions through their static operations.
  EXCEPT interface/GameUIScreen.h interface/BrindleHelper.h progression/MissionsExtension.h)
mill_layer(progression construction resources player model framework engine
  # The HUD is the mission chain's screen; the analytics wrapper is a globally
  # reachable instance.
  EXCEPT interface/GameUIScreen.h interface/BrindleHelper.h)
mill_layer(interface progression construction resources player model framework engine)
# The one place that knows every content type.
mill_layer(game interface progression construction resources player model framework engine)

# Reads the game folders (never writes them) and acts through the engine's input.
mill_layer(autoplay interface progression construction resources player model framework engine)
mill_layer(render engine)
mill_layer(app autoplay render game interface progression construction resources player model framework engine)

# Tools around the game.
mill_layer(bench game interface progression construction resources player model framework engine)
mill_layer(fuzz app autoplay game interface progression construction resources player model framework engine)
mill_layer(tests app autoplay render game interface progression construction resources player model framework
  engine bench)
