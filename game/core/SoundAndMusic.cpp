/*
 * Builds the audio player and plays the theme and the effects through two separate sources. AddTo
 * creates the sources and fills the clip slots inside a construction bracket, then Awake claims
 * the shared instance, keeps the object across scene loads and starts the theme. The named effect
 * methods all go through PlayEffect, which checks the sound setting at each call. PlayMenuTheme
 * checks the music setting itself.
 */
#include "game/core/SoundAndMusic.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "game/core/PlayerData.hpp"

namespace velmora {

SoundAndMusic& SoundAndMusic::AddTo(GameObject& object) {
    // The player wakes with its sources and clips in place, as an editor's object would.
    Engine* engine = Engine::Current();
    if (engine) engine->BeginConstruction();
    auto& player = object.AddComponent<SoundAndMusic>();
    auto& music = object.CreateChild("Music").AddComponent<AudioSource>();
    music.volume = 0.6f;
    auto& effects = object.CreateChild("Effects").AddComponent<AudioSource>();
    player.sourceSound = &music;
    player.gameSound = &effects;

    ClipLibrary& clips = ClipLibrary::Shared();
    // Awake starts the menu theme, and PlayMenuTheme returns silently while this list is empty or
    // sourceSound is unset, so both must be filled before construction ends.
    player.theme = {clips.Get("menu_theme")};
    player.ban_vao_go = clips.Get("arrow_wood");
    player.ban_vao_khoa = clips.Get("arrow_lock");
    player.click = clips.Get("click");
    player.collect_diamond = clips.Get("diamond");
    player.defeat = clips.Get("defeat");
    player.mua_tien = clips.Get("coin");
    player.ngam_ban = clips.Get("bow_draw");
    // Shares its clip with dung_nhan below, so PlayLavaToWater and PlayDungNhan sound alike until
    // one slot is given another clip.
    player.nuoc_dung_nhan = clips.Get("lava_hiss");
    player.nu_chet = clips.Get("cry");
    player.nu_duoc_cuu = clips.Get("rescue");
    player.quai_chet = clips.Get("growl");
    player.victory = clips.Get("victory");
    player.roi_hom = clips.Get("chest_fall");
    player.nhan_vat_chet = clips.Get("hero_die");
    player.mo_hom = clips.Get("chest_open");
    player.dung_nhan = clips.Get("lava_hiss");
    player.xuat_hien = clips.Get("spawn");
    player.no_bom = clips.Get("boom");
    if (engine) engine->EndConstruction(&object);
    return player;
}

void SoundAndMusic::Awake() {
    // A second copy of the player's scene leaves the first one in charge of the music.
    if (instance) return;
    // Set only by the first player to wake; a later copy has already returned, so it neither
    // replaces the instance nor restarts the theme.
    instance = this;
    DontDestroyOnLoad(gameObject());
    PlayMenuTheme();
}

void SoundAndMusic::PlayEffect(const AudioClipPtr& clip) {
    // The setting is read anew for each effect, so a change made in the settings applies from the
    // next sound on.
    if (PlayerData::isSound <= 0 || !gameSound) return;
    gameSound->PlayOneShot(clip);  // an empty slot plays silence
}

void SoundAndMusic::PlayClick() { PlayEffect(click); }
void SoundAndMusic::PlayFire() { PlayEffect(ngam_ban); }
void SoundAndMusic::PlayFireToNail() { PlayEffect(ban_vao_khoa); }
void SoundAndMusic::PlayFireToWood() { PlayEffect(ban_vao_go); }
void SoundAndMusic::PlaySpawn() { PlayEffect(xuat_hien); }
void SoundAndMusic::PlayLavaToWater() { PlayEffect(nuoc_dung_nhan); }
void SoundAndMusic::PlayNhanVatChet() { PlayEffect(nhan_vat_chet); }
void SoundAndMusic::PlayNuChet() { PlayEffect(nu_chet); }
void SoundAndMusic::PlayNuDuocCuu() { PlayEffect(nu_duoc_cuu); }
void SoundAndMusic::PlayQuaiChet() { PlayEffect(quai_chet); }
void SoundAndMusic::PlayNoBom() { PlayEffect(no_bom); }
void SoundAndMusic::PlayMoHOm() { PlayEffect(mo_hom); }
void SoundAndMusic::PlayBuyGold() { PlayEffect(mua_tien); }
void SoundAndMusic::PlayCollectDiamond() { PlayEffect(collect_diamond); }
void SoundAndMusic::PlayVictory() { PlayEffect(victory); }
void SoundAndMusic::PlayDefeat() { PlayEffect(defeat); }
void SoundAndMusic::PlayRoiHom() { PlayEffect(roi_hom); }
void SoundAndMusic::PlayDungNhan() { PlayEffect(dung_nhan); }

void SoundAndMusic::PlayMenuTheme() {
    // With the music off the settings panel has already stopped the source.
    if (PlayerData::isTheme <= 0 || !sourceSound || theme.empty()) return;
    sourceSound->Stop();
    sourceSound->clip = theme[0];
    sourceSound->loop = true;
    sourceSound->Play();
}

void SoundAndMusic::StopPlayTheme() {
    if (sourceSound) sourceSound->Stop();
}

// Plays whatever clip the source holds and does not look at isTheme, so the caller decides whether
// music is wanted. PlayMenuTheme is the one that sets the clip and the loop.
void SoundAndMusic::PlayTheme() {
    if (sourceSound) sourceSound->Play();
}

}  // namespace velmora
