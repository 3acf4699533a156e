#pragma once
// The game's one audio player: the looping theme on one source, every effect as an
// overlapping one-shot on the other, each gated by the player's two settings.
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Core.hpp"

namespace velmora {

class AudioSource;

class SoundAndMusic : public Component {
public:
    static inline Ref<SoundAndMusic> instance;

    Ref<AudioSource> sourceSound;  // the music
    Ref<AudioSource> gameSound;    // the effects
    std::vector<AudioClipPtr> theme;
    AudioClipPtr ban_vao_go, ban_vao_khoa, click, collect_diamond, defeat, mua_tien, ngam_ban, nuoc_dung_nhan, nu_chet,
        nu_duoc_cuu, quai_chet, victory, roi_hom, nhan_vat_chet, mo_hom, dung_nhan, xuat_hien;
    AudioClipPtr no_bom;  // a bomb going off

    // Sets up `object` as the scene editor holds the player: a source for the music and
    // one for the effects, and every slot filled with the engine's stock sound for it.
    static SoundAndMusic& AddTo(GameObject& object);

    void Awake() override;

    void PlayClick();
    void PlayFire();
    void PlayFireToNail();
    void PlayFireToWood();
    void PlaySpawn();
    void PlayLavaToWater();
    void PlayNhanVatChet();
    void PlayNuChet();
    void PlayNuDuocCuu();
    void PlayQuaiChet();
    void PlayNoBom();  // a bomb going off
    void PlayMoHOm();
    void PlayBuyGold();
    void PlayCollectDiamond();
    void PlayVictory();
    void PlayDefeat();
    void PlayRoiHom();
    void PlayDungNhan();

    void PlayMenuTheme();
    void StopPlayTheme();
    void PlayTheme();

private:
    void PlayEffect(const AudioClipPtr& clip);
};

}  // namespace velmora
