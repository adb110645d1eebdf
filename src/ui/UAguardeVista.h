#pragma once
// Wait window with a box gauge, shown modeless while reports gather rows.
#include <QDialog>
#include <QWidget>

class QLabel;

namespace vivez {

// A gauge of 20 boxes lit from the left as the progress goes from 0 to MaxValue.
class MedidorCaixas : public QWidget {
    Q_OBJECT
public:
    explicit MedidorCaixas(QWidget* parent = nullptr);

    int MaxValue() const { return m_max; }
    void setMaxValue(int v);
    int Progress() const { return m_progresso; }
    void setProgress(int v);
    void AddProgress(int v) { setProgress(m_progresso + v); }
    // Boxes lit at the current progress.
    int caixasAcesas() const;

    static constexpr int Caixas = 20;
    static constexpr int CorCaixa = 65408;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int m_max = 1;
    int m_progresso = 0;
};

class TfrmAguardeVista : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAguardeVista(QWidget* parent = nullptr);

    // The caller sets PROGRESS's MaxValue to its row count before showing
    // (left at 1, only the text shows) and advances it.
    QLabel* lblCaption = nullptr;
    MedidorCaixas* PROGRESS = nullptr;
    QLabel* Lmens1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace vivez
