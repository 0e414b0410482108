# Sourced by the gallery's visual tests: where the gallery's exhibits appear on a 1280 x 720
# picture and in which colours (see src/scenes/gallery_scene.cpp for where they stand).
check_gallery_picture() {
  expect_size 1280 720
  # A real picture, not a cleared frame.
  expect_min_colours 2000

  # Lit exhibits in the palette colours (sunlit faces come out close to the colour itself).
  expect_colour "red box"         395 480 30 30 "#E3273A" 45
  expect_colour "yellow cylinder" 505 470 20 30 "#FAC049" 45
  expect_colour "green cone"      620 490 20 30 "#21BC88" 45
  expect_colour "blue sphere"     730 460 25 25 "#3770F0" 50
  expect_colour "brown torus"     810 505 20 10 "#A78646" 50
  # The unlit lamp is its colour exactly, whatever the light.
  expect_colour "unlit lamp"      872 305 12 12 "#FFE27A" 12
  # Transparent water over a sand bed: between the two.
  expect_colour "water"           700 378 40 8 "#90D3B0" 45
  expect_colour "terrain hills"   620 230 40 20 "#ADE98F" 50
  expect_colour "sky"             600 10 80 20 "#87B5D9" 12
  expect_colour "smoke"           430 225 10 10 "#E5E3DC" 40

  # World text: the titles (English, then Russian) and a label under the cylinder...
  expect_text "English title" 420 100 440 35 "#1E2A44" 0.06
  expect_text "Russian title" 415 147 450 25 "#7A2E1C" 0.06
  expect_text "cylinder label" 470 538 110 24 "#1F2328" 0.06
  # ...and no such ink where nothing is written.
  expect_no_text "grass under the exhibits" 360 620 560 40 "#1F2328"

  # The UI canvas is drawn over the world: its left panel covers the grass there.
  expect_not_colour "UI panel over the world" 20 690 300 8 "#96D27E" 60
}
