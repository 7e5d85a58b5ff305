// Kept so that tests including this name still compile: the reader-test fixture, story
// helpers included, is reader_fixture.h.
#pragma once

#include "reader_fixture.h"
