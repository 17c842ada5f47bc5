#pragma once

#include "catalogue/RecordField.h"

namespace browse {

// What a tutorial row asks of the screen whose list shows it: whether favourites are shown
// (only then can a row be swiped open and deleted), and the delete itself.
class TutorialListHost {
public:
    virtual ~TutorialListHost() = default;

    virtual bool isShowingFavorites() const = 0;
    virtual void deleteFavoriteItem(const catalogue::OutputPtr& item) = 0;
};

} // namespace browse
