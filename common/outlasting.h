#pragma once

// A library's state is a few objects at namespace scope: they are constructed when it is loaded,
// and their destructors end its threads when it is unloaded or the process exits. The order of
// objects in different files is not defined, so one that the others use from their threads or
// destructors carries this mark. It is then constructed before all unmarked ones and outlasts them.
#define OV410_OUTLASTING [[gnu::init_priority(101)]]
