// The chained duel: enemies are fought one after the other; each defeat brings on the next
// and turns the guide arrow to it, until the mission's number of defeats wins.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/describe.h"
#include "platform/ui/Text.h"

namespace rt {

class Ironman_Controler final : public Component {
public:
    struct Duel {
        int totalenemy;
        std::string_view statement;
    };
    static const std::vector<Duel>& duels();  // by mission index 0..2

    std::vector<ObjectRef<GameObject>> Enemyplayer;  // in the order they are fought
    int enemycount = 0;  // defeats so far, and the index of the enemy now targeted
    int totalenemy = 0;
    ObjectRef<GameObject> Arrow;  // carries the TargetPod
    ObjectRef<Text> missionstatement;

    void set_totalenemy();
    void Counter_enemy();  // a duel fighter's body was removed

    void Start() override;

    static void describe(Describe<Ironman_Controler>& d) {
        d.field<&Ironman_Controler::Enemyplayer>("Enemyplayer");
        d.field<&Ironman_Controler::enemycount>("enemycount");
        d.field<&Ironman_Controler::totalenemy>("totalenemy");
        d.field<&Ironman_Controler::Arrow>("Arrow");
        d.field<&Ironman_Controler::missionstatement>("missionstatement");
        d.handler<&Ironman_Controler::set_totalenemy>("set_totalenemy");
        d.handler<&Ironman_Controler::Counter_enemy>("Counter_enemy");
    }

private:
    GameObject* enemy(int index) const;  // null (logged) outside the list
    void pointArrowAt(GameObject* target);
};

}  // namespace rt
