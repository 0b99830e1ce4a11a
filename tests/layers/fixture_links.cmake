# Layer check fixture: the libraries' links. construction/ includes resources/,
# which the table allows but its library does not link.
set("links_model")
set("links_player" model)
set("links_resources" model)
set("links_construction" model)
